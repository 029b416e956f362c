zv_add_sources(gen
    compiled_expressions.cpp
    composite_predicates.cpp
    device_facts.cpp
    device_predicates.cpp
    predicate_reader.cpp
    value_predicates.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    value_predicates.cpp # u32At
    predicate_reader.cpp # member
)

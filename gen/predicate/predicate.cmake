zv_add_sources(gen
    composite_predicates.cpp
    device_facts.cpp
    device_predicates.cpp
    predicate_reader.cpp
    value_predicates.cpp)

zv_add_sources(gen
    service.cpp
    service_builder.cpp
    service_launcher.cpp
    load_set.cpp
    service_pages.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    service_pages.cpp # installed
    service.cpp # numberOr, registry, sameText, textOr
)

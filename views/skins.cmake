zv_add_sources(views skin.cpp skin_loader.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    skin_loader.cpp # Frame
)

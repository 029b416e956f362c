# Terminal windows: the device's console and its remote sessions in MDI
# windows, their producer and the provider that reopens them; the names
# behind their targets come from the device's tables.
zv_add_sources(app
    terminal_targets.cpp)
zv_add_sources(app WINDOWS
    terminal_producer.cpp
    terminal_window.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    terminal_targets.cpp # textOf
)

# Terminal windows: the device's console and its remote sessions in MDI
# windows, their producer and the provider that reopens them; the names
# behind their targets come from the device's tables.
zv_add_sources(app
    terminal_targets.cpp)
zv_add_sources(app WINDOWS
    terminal_producer.cpp
    terminal_window.cpp)

# Terminal windows: the device's console and its remote sessions in MDI
# windows, their producer and the provider that reopens them.
zv_add_sources(app WINDOWS
    terminal_producer.cpp
    terminal_window.cpp)

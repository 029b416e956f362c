# The session after login: the descriptor engine's hooks into the program's
# launcher, icon sheets and name lookups; the session window's clock and
# uptime trackers, boot time and texts.
zv_add_sources(app
    boot_time.cpp
    device_trackers.cpp
    held_object.cpp
    session_device.cpp
    session_title.cpp)
zv_add_sources(app WINDOWS
    dashboard_fields.cpp
    main_window.cpp
    service_hooks.cpp
    service_window_producer.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    main_window.cpp # CLASS_NAME, Item, fill
)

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

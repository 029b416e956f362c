# The road from "Connect" to a running session: the address, the secure or
# legacy login, the device's login information and the facts taken from it.
zv_add_sources(app
    board_family.cpp
    connect_address.cpp
    device_facts.cpp
    error_description.cpp
    login.cpp
    login_reply.cpp
    login_road.cpp)
zv_add_sources(app WINDOWS login_road_system.cpp show_error.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    login_road_system.cpp # QuietHooks
)

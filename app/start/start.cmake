# The program's start-up: the command line, the hand-over to a child, the
# self-upgrade steps, the application folder and the order of the steps
# before the pump runs.
zv_add_sources(app
    command_line.cpp
    hand_over_reader.cpp
    launch_params_dump.cpp
    process_age.cpp
    program_title.cpp
    version.cpp)
zv_add_sources(app WINDOWS
    app_folder.cpp
    child_session.cpp
    hand_over_child.cpp
    hand_over_socket.cpp
    hand_over_stdin.cpp
    process_age_now.cpp
    program_icon.cpp
    program_start.cpp
    startup_standins.cpp
    system_files.cpp
    upgrade_steps.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    child_session.cpp # QuietHooks
    launch_params_dump.cpp # blank
    startup_standins.cpp # expireCache
    version.cpp # readNumber
)

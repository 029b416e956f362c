# The loader: the window in which a user picks a device and its login, its
# settings and file dialogs, and its side of the login road.
zv_add_sources(app
    managed_entry.cpp
    neighbour_pick.cpp
    path_file.cpp
    session_file_path.cpp
    text_functions.cpp)
zv_add_sources(app WINDOWS
    connect_window.cpp
    connect_window_commands.cpp
    connect_window_layouts.cpp
    connect_window_list_files.cpp
    connect_window_sessions.cpp
    connect_window_lists.cpp
    connect_window_managed.cpp
    connect_window_master_password.cpp
    connect_window_settings.cpp
    connect_window_states.cpp
    connect_window_upgrade.cpp
    connect_window_vinex.cpp
    file_dialogs.cpp
    loader_road.cpp
    loader_table.cpp
    master_password_dialog.cpp
    master_password_prompt.cpp
    password_protection.cpp
    text_list_enum.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    master_password_dialog.cpp # BLACK, RED
    connect_window_lists.cpp # STORE_PATH
    connect_window_master_password.cpp # STORE_PATH
    text_functions.cpp # endsWithNoCase
    connect_window_managed.cpp # handOverToOwnLoader
)

# Files to and from the device and the Lantern drill-down: the window-free
# cores (file-drop lists, progress text, the drill-down rule) and the upload
# and download jobs over the handler and a local file seam.
zv_add_sources(app
    chosen_files.cpp
    download_job.cpp
    file_drop_list.cpp
    file_drop_rules.cpp
    lantern_drill_down.cpp
    lantern_slot.cpp
    map_file_rows.cpp
    transfer_job.cpp
    transfer_progress.cpp
    upload_job.cpp)
zv_add_sources(app WINDOWS
    file_actions.cpp
    file_drag_source.cpp
    file_drop_target.cpp
    file_window.cpp
    local_files_win32.cpp
    transfer_dialogs.cpp
    window_transfer_host.cpp)
if(NOT ZV_WINDOWS)
    zv_add_sources(app local_files_posix.cpp)
endif()

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    upload_job.cpp # DEEPEST_FOLDER
    map_file_rows.cpp # textOf
)

# Compiled alone (cmake/program_units.cmake): through their headers they
# include the system's shell or OLE headers, whose interfaces IFont and
# IObjectProvider are named as the toolkit's.
zv_program_alone(file_drop_target.cpp)

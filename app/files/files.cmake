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

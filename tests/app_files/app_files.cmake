zv_test(NAME files_test UNITY PURE
    SOURCES
        chosen_files_test.cpp
        file_drop_list_test.cpp
        file_drop_rules_test.cpp
        lantern_drill_down_test.cpp
        lantern_slot_test.cpp
        transfer_progress_test.cpp
        upload_job_test.cpp
        download_job_test.cpp
        local_files_test.cpp
    LAYERS app
    LIBS zv_support_download zv_support_object_maps)
# The dialogs' test reads the shell's records (shlobj.h), whose COM
# IObjectProvider clashes with the program's in a unit with the windows' tests.
zv_test_alone(transfer_dialogs_test.cpp)
zv_test(NAME files_peer UNITY
    SOURCES files_peer_test.cpp file_window_test.cpp lantern_window_test.cpp transfer_dialogs_test.cpp
    LAYERS app
    LIBS zv_support_download zv_support_peer_session zv_support_peer zv_support_gui zv_support_descriptor_text)
set_property(GLOBAL APPEND PROPERTY ZV_PEER_TESTS files_peer)
# It shows progress boxes that take the foreground and saves a screenshot.
zv_uses_desktop_input(files_peer)

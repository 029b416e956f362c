# The table window of a service in a workspace against the device's tables
# in the test's own process and against the device peer over TCP (Windows
# trees). The peer's cases are split by concern so that they compile side
# by side: one source of them all was the tree's largest unit.
zv_test(NAME object_table_window_test
    SOURCES table_window_test.cpp table_window_peer_tables_test.cpp table_window_peer_forms_test.cpp
        table_window_peer_controls_test.cpp
    LAYERS gen
    LIBS zv_support_object_maps zv_support_gui zv_support_peer_session zv_support_descriptor_text)
# Its keys go to the table that holds the focus.
zv_uses_desktop_input(object_table_window_test)
# The peer's fragment is read before this one and has already wired its
# tests: this one joins them here.
if(ZV_WINDOWS AND TARGET object_table_window_test AND zv_peer_dependency AND NOT ZV_FUZZ AND NOT ZV_BENCH)
    add_dependencies(object_table_window_test ${zv_peer_dependency})
    set_tests_properties(object_table_window_test PROPERTIES FIXTURES_REQUIRED zv_peer)
    # Appended: the test program's own settings (its desktop) stay.
    set_property(TEST object_table_window_test APPEND PROPERTY ENVIRONMENT ZV_PEER_PORT_FILE=${zv_peer_port_file})
endif()

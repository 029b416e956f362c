# The screen model, keys and selection run natively; the widget joins the
# same program in the Windows builds.
set(zv_terminal_sources terminal_screen_test.cpp terminal_input_test.cpp terminal_session_test.cpp
    terminal_targets_test.cpp)
set(zv_terminal_libs zv_support_object_maps)
set(zv_terminal_layers app)
if(NOT ZV_WINDOWS)
    # vttest in a pseudo-terminal, against golden screens.
    list(APPEND zv_terminal_sources terminal_vttest_test.cpp vttest_run.cpp)
    list(APPEND zv_terminal_libs util)
endif()
if(ZV_WINDOWS)
    # The widget, and the terminal windows against the device peer.
    list(APPEND zv_terminal_sources terminal_widget_test.cpp terminal_window_test.cpp interface_table.cpp)
    list(APPEND zv_terminal_libs zv_support_gui zv_support_peer_session)
endif()
zv_test(NAME terminal_test UNITY PURE SOURCES ${zv_terminal_sources} LAYERS ${zv_terminal_layers} LIBS ${zv_terminal_libs})
zv_uses_desktop_input(terminal_test)
# The peer's fragment is read before this one and has already wired its
# list: the Windows trees' terminal_test joins it here.
if(ZV_WINDOWS AND TARGET terminal_test AND zv_peer_dependency AND NOT ZV_FUZZ AND NOT ZV_BENCH)
    add_dependencies(terminal_test ${zv_peer_dependency})
    set_tests_properties(terminal_test PROPERTIES FIXTURES_REQUIRED zv_peer)
    # Appended: the test program's own settings (its desktop) stay.
    set_property(TEST terminal_test APPEND PROPERTY ENVIRONMENT ZV_PEER_PORT_FILE=${zv_peer_port_file})
endif()

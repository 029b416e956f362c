zv_test(NAME app_pure_test PURE
    SOURCES
        address_book_test.cpp
        app_texts_test.cpp
        command_line_test.cpp
        crash_report_test.cpp
        hand_over_test.cpp
        login_test.cpp
        session_test.cpp
        upgrade_checker_test.cpp
    LAYERS app
    LIBS zv_support_routing)
zv_test(NAME app_test
    SOURCES
        app_folder_test.cpp
        crash_filter_test.cpp
        hand_over_child_test.cpp
        system_files_test.cpp
        upgrade_steps_test.cpp
    LAYERS app)
# The executable, started as a user or a parent process would; these runs
# share the prefix's application folder, so they hold a lock on it. About
# twenty starts of the program: more time than one program's default
# (three of them handed input, each minutes long under emulation).
if(TARGET zorvel64)
    set(zv_tested_program zorvel64)
elseif(TARGET zorvel)
    set(zv_tested_program zorvel)
endif()
zv_test(NAME program_test
    SOURCES
        program_test.cpp
    LAYERS foundation
    TIMEOUT 600)
if(TARGET program_test)
    target_compile_definitions(program_test PRIVATE ZV_PROGRAM="Z:$<TARGET_FILE:${zv_tested_program}>")
    add_dependencies(program_test ${zv_tested_program})
    set_tests_properties(program_test PROPERTIES RESOURCE_LOCK zorvel_app_folder)
endif()
# The loader in process, as the program builds it, with its own resources.
zv_test(NAME loader_test
    SOURCES
        device_holders.cpp
        loader_test.cpp
    LAYERS app
    LIBS zv_program_resources zv_support_gui)
zv_uses_desktop_input(loader_test)
# The child that the hand-over test starts in place of the program.
if(TARGET app_test)
    add_executable(hand_over_probe ${CMAKE_CURRENT_LIST_DIR}/hand_over_probe.cpp)
    target_compile_options(hand_over_probe PRIVATE ${ZV_WARNINGS})
    zv_layer_targets(zv_probe_layers app)
    target_link_libraries(hand_over_probe PRIVATE ${zv_probe_layers})
    target_compile_definitions(app_test PRIVATE ZV_HAND_OVER_PROBE="Z:$<TARGET_FILE:hand_over_probe>")
    add_dependencies(app_test hand_over_probe)
endif()

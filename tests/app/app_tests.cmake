zv_test(NAME app_pure_test UNITY PURE
    SOURCES
        address_book_test.cpp
        app_texts_test.cpp
        command_line_test.cpp
        crash_report_test.cpp
        hand_over_test.cpp
        http_fetch_core_test.cpp
        login_test.cpp
        process_age_test.cpp
        session_test.cpp
        upgrade_checker_test.cpp
    LAYERS app
    LIBS zv_support_routing)
zv_test(NAME app_test UNITY
    SOURCES
        app_folder_test.cpp
        crash_filter_test.cpp
        hand_over_child_test.cpp
        http_fetch_test.cpp
        system_files_test.cpp
        upgrade_steps_test.cpp
        upgrade_verify_test.cpp
    LAYERS app
    LIBS zv_support_processes)
# The crash filter's test builds a crash's context with RtlCaptureContext,
# which on 32-bit x86 reads its caller's frame through EBP. Without a frame
# pointer EBP is a plain register (at -O1 it held 0, and the read faulted);
# at -O3 it only happened to hold a frame.
if(TARGET app_test)
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/crash_filter_test.cpp PROPERTIES COMPILE_OPTIONS
        -fno-omit-frame-pointer)
endif()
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
    LIBS zv_support_processes
    TIMEOUT 600)
if(TARGET program_test)
    zv_test_path(program_test ZV_PROGRAM "Z:$<TARGET_FILE:${zv_tested_program}>")
    add_dependencies(program_test ${zv_tested_program})
    set_property(TEST program_test APPEND PROPERTY RESOURCE_LOCK zorvel_app_folder)
endif()
# The loader in process, as the program builds it, with its own resources.
# Its cases are split by fixture so that they compile side by side: one
# source of them all was among the Windows trees' largest units.
zv_test(NAME loader_test
    SOURCES
        device_holders.cpp
        loader_table_probe.cpp
        loader_test.cpp
        loader_lists_test.cpp
        loader_session_window_test.cpp
        loader_upgrade_test.cpp
    LAYERS app
    LIBS zv_program_resources zv_support_gui zv_support_processes)
zv_uses_desktop_input(loader_test)
zv_uses_discovery_port(loader_test program_test)
# The child that the hand-over test starts in place of the program.
if(TARGET app_test)
    add_executable(hand_over_probe ${CMAKE_CURRENT_LIST_DIR}/hand_over_probe.cpp)
    target_compile_options(hand_over_probe PRIVATE ${ZV_WARNINGS})
    zv_layer_targets(zv_probe_layers app)
    target_link_libraries(hand_over_probe PRIVATE ${zv_probe_layers})
    zv_test_path(app_test ZV_HAND_OVER_PROBE "Z:$<TARGET_FILE:hand_over_probe>")
    add_dependencies(app_test hand_over_probe)
endif()
# The program before an upgrade, in program_test: it runs the program's
# upgrade service with the URL and key it is given, as "Upgrade" does.
if(TARGET program_test AND TARGET app_test)
    add_executable(upgrade_probe ${CMAKE_CURRENT_LIST_DIR}/upgrade_probe.cpp)
    target_compile_options(upgrade_probe PRIVATE ${ZV_WARNINGS})
    zv_layer_targets(zv_upgrade_probe_layers app)
    target_link_libraries(upgrade_probe PRIVATE ${zv_upgrade_probe_layers})
endif()
# The upgrade check's samples: one small program with a version resource,
# signed at build time with throw-away keys (make_signed_samples.sh). Without
# the signing tools the cases skip and say why.
if(TARGET app_test)
    add_executable(upgrade_sample ${CMAKE_CURRENT_LIST_DIR}/upgrade_sample.cpp
        ${CMAKE_CURRENT_LIST_DIR}/upgrade_sample.rc)
    target_compile_options(upgrade_sample PRIVATE ${ZV_WARNINGS})
    find_program(ZV_OPENSSL openssl)
    find_program(ZV_OSSLSIGNCODE osslsigncode)
    if(ZV_OPENSSL AND ZV_OSSLSIGNCODE)
        set(zv_samples ${CMAKE_CURRENT_BINARY_DIR}/upgrade_samples)
        # The program's next release (its resources name a newer version),
        # signed like good.exe, for the whole upgrade in program_test.
        set(zv_next_release)
        if(zv_tested_program)
            add_library(zv_next_release_resources OBJECT ${CMAKE_CURRENT_LIST_DIR}/next_release.rc)
            target_include_directories(zv_next_release_resources PRIVATE ${zv_program_resource_dir}
                ${CMAKE_SOURCE_DIR}/app/resources)
            set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/next_release.rc PROPERTIES
                OBJECT_DEPENDS "${zv_program_resource_dir}/zorvel.ico;${CMAKE_SOURCE_DIR}/app/resources/program.rc")
            add_dependencies(zv_next_release_resources zv_program_icon)
            add_executable(zv_next_release WIN32 ${CMAKE_SOURCE_DIR}/app/start/win_main.cpp)
            target_compile_options(zv_next_release PRIVATE ${ZV_WARNINGS} -fno-exceptions -fno-rtti)
            target_link_libraries(zv_next_release PRIVATE zv_app zv_next_release_resources)
            set(zv_next_release $<TARGET_FILE:zv_next_release>)
        endif()
        add_custom_command(OUTPUT ${zv_samples}/good.exe
            COMMAND ${CMAKE_CURRENT_LIST_DIR}/make_signed_samples.sh $<TARGET_FILE:upgrade_sample>
                ${zv_samples} "${ZV_UPGRADE_SIGNER}" ${zv_next_release}
            DEPENDS upgrade_sample ${CMAKE_CURRENT_LIST_DIR}/make_signed_samples.sh ${zv_next_release}
            COMMENT "Signing the upgrade test's samples" VERBATIM)
        add_custom_target(zv_upgrade_samples DEPENDS ${zv_samples}/good.exe)
        add_dependencies(app_test zv_upgrade_samples)
        zv_test_path(app_test ZV_UPGRADE_SAMPLES "Z:${zv_samples}")
        if(zv_tested_program)
            zv_test_path(app_test ZV_PROGRAM_FILE "Z:$<TARGET_FILE:${zv_tested_program}>")
            add_dependencies(app_test ${zv_tested_program})
            zv_test_path(program_test ZV_UPGRADE_SAMPLES "Z:${zv_samples}")
            zv_test_path(program_test ZV_UPGRADE_PROBE "Z:$<TARGET_FILE:upgrade_probe>")
            add_dependencies(program_test zv_upgrade_samples upgrade_probe)
        endif()
    endif()
endif()
# The upgrade server: python3's HTTP server with the switches the upgrade's
# tests name in their URLs (upgrade_server.py), started around app_test and
# loader_test like
# the device peer; the test finds its port and the folder it serves under
# the folder that ZV_UPGRADE_SERVER names.
find_program(ZV_PYTHON3 python3)
if(TARGET app_test AND ZV_PYTHON3 AND NOT ZV_FUZZ AND NOT ZV_BENCH)
    set(zv_upgrade_server_dir ${CMAKE_BINARY_DIR}/upgrade-server)
    add_test(NAME upgrade_server_start COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/upgrade-server-ctl start
        ${CMAKE_CURRENT_LIST_DIR}/upgrade_server.py ${zv_upgrade_server_dir})
    add_test(NAME upgrade_server_stop COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/upgrade-server-ctl stop
        ${CMAKE_CURRENT_LIST_DIR}/upgrade_server.py ${zv_upgrade_server_dir})
    set_tests_properties(upgrade_server_start PROPERTIES FIXTURES_SETUP zv_upgrade_server TIMEOUT 60)
    set_tests_properties(upgrade_server_stop PROPERTIES FIXTURES_CLEANUP zv_upgrade_server TIMEOUT 60)
    foreach(t app_test loader_test program_test)
        if(TARGET ${t})
            set_tests_properties(${t} PROPERTIES FIXTURES_REQUIRED zv_upgrade_server)
            set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT ZV_UPGRADE_SERVER=Z:${zv_upgrade_server_dir})
        endif()
    endforeach()
endif()

# The scripted device peer: a native program. The native tree builds it
# directly; a Windows tree builds it with the host compiler in peer-host/
# (shared by the Windows trees that scripts/configure puts side by side).
# Tests that need it add their name to the global property ZV_PEER_TESTS; they
# then run with the peer started around them and find its control port in the
# file named by the environment variable ZV_PEER_PORT_FILE.
get_property(zv_peer_tests GLOBAL PROPERTY ZV_PEER_TESTS)
set(zv_peer_sources
    ${CMAKE_CURRENT_LIST_DIR}/behaviour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/crash_capture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/device_objects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/device_replies.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_replies.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_server.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/descriptor_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_set.cpp
    ${CMAKE_CURRENT_LIST_DIR}/legacy_side.cpp
    ${CMAKE_CURRENT_LIST_DIR}/peer_main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recording.cpp
    ${CMAKE_CURRENT_LIST_DIR}/secure_side.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session.cpp
    ${CMAKE_CURRENT_LIST_DIR}/side_switches.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sink_port.cpp
    ${CMAKE_CURRENT_LIST_DIR}/switch_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/table_control.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_service.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vinex_agent.cpp)

if(NOT ZV_WINDOWS AND NOT ZV_FUZZ)
    add_executable(zv_peer ${zv_peer_sources})
    target_include_directories(zv_peer PRIVATE ${CMAKE_SOURCE_DIR} ${ZV_TFM_INCLUDE})
    target_compile_options(zv_peer PRIVATE ${ZV_WARNINGS})
    if(ZV_SANITIZE)
        # The library classes carry no type information for the vptr check.
        target_compile_options(zv_peer PRIVATE -fno-sanitize=vptr)
    endif()
    # The device's login and legacy session use the program's cryptography
    # and shared configuration; the code that tests also run in their own
    # process comes from the peer's support library (tests/support).
    target_link_libraries(zv_peer PRIVATE zv_support_peer zv_netpure zv_crypto zv_foundation ${ZV_ZLIB})
    set(zv_peer_program $<TARGET_FILE:zv_peer>)
    set(zv_peer_dependency zv_peer)
    set(zv_peer_dir ${CMAKE_BINARY_DIR}/peer-run)
    set(zv_peer_port_file ${zv_peer_dir}/control-port)
elseif(ZV_WINDOWS AND zv_peer_tests)
    # Built by tests/peer/host-build, in a folder that scripts/configure
    # shares between the Windows trees of one build folder.
    set(ZV_PEER_HOST_DIR ${CMAKE_BINARY_DIR}/peer-host CACHE PATH
        "where the Windows tree builds the device peer with the host compiler")
    add_custom_target(zv_peer_host
        COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/host-build ${CMAKE_SOURCE_DIR} ${ZV_PEER_HOST_DIR}
        BYPRODUCTS ${ZV_PEER_HOST_DIR}/zv_peer
        VERBATIM)
    set(zv_peer_program ${ZV_PEER_HOST_DIR}/zv_peer)
    set(zv_peer_dependency zv_peer_host)
    set(zv_peer_dir ${CMAKE_BINARY_DIR}/peer-run)
    set(zv_peer_port_file Z:${zv_peer_dir}/control-port)
endif()

if(zv_peer_tests AND zv_peer_dependency AND NOT ZV_FUZZ AND NOT ZV_BENCH)
    add_test(NAME peer_start COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/peer-ctl start ${zv_peer_program} ${zv_peer_dir})
    add_test(NAME peer_stop COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/peer-ctl stop ${zv_peer_program} ${zv_peer_dir})
    set_tests_properties(peer_start PROPERTIES FIXTURES_SETUP zv_peer TIMEOUT 60)
    set_tests_properties(peer_stop PROPERTIES FIXTURES_CLEANUP zv_peer TIMEOUT 60)
    foreach(t ${zv_peer_tests})
        if(TARGET ${t})
            add_dependencies(${t} ${zv_peer_dependency})
            set_tests_properties(${t} PROPERTIES FIXTURES_REQUIRED zv_peer)
            # Appended: the test program's own settings (its desktop) stay.
            set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT ZV_PEER_PORT_FILE=${zv_peer_port_file})
        endif()
    endforeach()
endif()

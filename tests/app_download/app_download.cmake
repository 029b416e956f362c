# Scratch folders, gzip bytes, the request desk and the event counter that
# both download programs share.
zv_support(NAME zv_support_download
    SOURCES download_fixture.cpp
    LAYERS app)

zv_test(NAME download_test UNITY PURE
    SOURCES
        file_sink_test.cpp
        descriptor_list_test.cpp
        file_fetch_test.cpp
        cache_test.cpp
        connect_address_test.cpp
        login_reply_test.cpp
        login_road_test.cpp
    LAYERS app
    LIBS zv_support_download zv_support_net
    WIN32_EXCLUDE GzipFileSink.FileEqualsZlibsGunzipHoweverTheBytesAreCut FileFetch.TheFileDoesNotDependOnHowItIsCut)
zv_test(NAME download_peer
    SOURCES
        peer_road_fixture.cpp
        crash_probe_test.cpp
        download_peer_test.cpp
        legacy_road_test.cpp
        loader_ready_test.cpp
        login_road_peer_test.cpp
    LAYERS app
    LIBS zv_support_download zv_support_peer_session zv_support_peer zv_support_gui zv_support_processes)
set_property(GLOBAL APPEND PROPERTY ZV_PEER_TESTS download_peer)
zv_uses_discovery_port(download_peer)
# "Open In New Window" hands the live session to the program itself.
if(TARGET download_peer)
    if(TARGET zorvel64)
        set(zv_child_program zorvel64)
    elseif(TARGET zorvel)
        set(zv_child_program zorvel)
    endif()
    if(zv_child_program)
        zv_test_path(download_peer ZV_PROGRAM_FILE "Z:$<TARGET_FILE:${zv_child_program}>")
        add_dependencies(download_peer ${zv_child_program})
        # The child keeps its descriptor cache in the prefix's application
        # folder, as the program's own tests do.
        # Appended: setting the property would drop the discovery port's
        # lock above, and the program would run beside the loader tests.
        set_property(TEST download_peer APPEND PROPERTY RESOURCE_LOCK zorvel_app_folder)
    endif()
endif()
# A program that faults, with the real connection to the device peer.
if(TARGET download_peer)
    add_executable(crash_probe ${CMAKE_CURRENT_LIST_DIR}/crash_probe.cpp)
    target_compile_options(crash_probe PRIVATE ${ZV_WARNINGS})
    zv_layer_targets(zv_crash_probe_layers app)
    target_link_libraries(crash_probe PRIVATE ${zv_crash_probe_layers})
    zv_test_path(download_peer ZV_CRASH_PROBE "Z:$<TARGET_FILE:crash_probe>")
    add_dependencies(download_peer crash_probe)
endif()

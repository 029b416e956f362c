# Scratch folders, gzip bytes, the request desk and the event counter that
# both download programs share.
zv_support(NAME zv_support_download
    SOURCES download_fixture.cpp
    LAYERS app)

zv_test(NAME download_test PURE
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
        download_peer_test.cpp
        legacy_road_test.cpp
        loader_ready_test.cpp
        login_road_peer_test.cpp
    LAYERS app
    LIBS zv_support_download zv_support_peer_client zv_support_peer zv_support_gui)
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
        target_compile_definitions(download_peer PRIVATE ZV_PROGRAM_FILE="Z:$<TARGET_FILE:${zv_child_program}>")
        add_dependencies(download_peer ${zv_child_program})
        # The child keeps its descriptor cache in the prefix's application
        # folder, as the program's own tests do.
        set_tests_properties(download_peer PROPERTIES RESOURCE_LOCK zorvel_app_folder)
    endif()
endif()

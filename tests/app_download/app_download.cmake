zv_test(NAME download_test PURE
    SOURCES
        download_fixture.cpp
        file_sink_test.cpp
        descriptor_list_test.cpp
        file_fetch_test.cpp
        cache_test.cpp
        connect_address_test.cpp
        login_reply_test.cpp
        login_road_test.cpp
    LAYERS app
    WIN32_EXCLUDE GzipFileSink.FileEqualsZlibsGunzipHoweverTheBytesAreCut FileFetch.TheFileDoesNotDependOnHowItIsCut)
zv_test(NAME download_peer
    SOURCES
        download_fixture.cpp
        download_peer_test.cpp
        legacy_road_test.cpp
        loader_ready_test.cpp
        login_road_peer_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/net_connection/connection_fixture.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/peer_client.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/peer_md5.cpp
    LAYERS app)
set_property(GLOBAL APPEND PROPERTY ZV_PEER_TESTS download_peer)

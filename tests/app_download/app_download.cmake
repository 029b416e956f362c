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
    LIBS zv_support_download zv_support_peer_client zv_support_peer)
set_property(GLOBAL APPEND PROPERTY ZV_PEER_TESTS download_peer)

zv_test(NAME net_frames UNITY PURE
    SOURCES frame_test.cpp frame_inbox_test.cpp activity_test.cpp
    LAYERS netpure
    LIBS zv_support_peer)
zv_test(NAME net_connection
    SOURCES tcp_connection_test.cpp
    LAYERS net
    LIBS zv_support_peer_client)
set_property(GLOBAL APPEND PROPERTY ZV_PEER_TESTS net_connection)

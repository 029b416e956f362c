zv_test(NAME net_frames PURE
    SOURCES frame_test.cpp activity_test.cpp ${CMAKE_SOURCE_DIR}/tests/peer/framing.cpp
    LAYERS netpure)
zv_test(NAME net_connection
    SOURCES
        connection_fixture.cpp
        tcp_connection_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/peer_client.cpp
    LAYERS net)
set_property(GLOBAL APPEND PROPERTY ZV_PEER_TESTS net_connection)

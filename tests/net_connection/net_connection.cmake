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

# Under qemu's user-mode emulation of 32-bit Wine, a second resolver thread in
# one process brings the emulator down (its own fault, not a Windows
# exception); the test runs in the 64-bit and native trees there.
if(ZV_WINDOWS AND CMAKE_SIZEOF_VOID_P EQUAL 4 AND EXISTS /proc/sys/fs/binfmt_misc/qemu-i386 AND TEST net_connection)
    set_tests_properties(net_connection PROPERTIES DISABLED TRUE)
endif()

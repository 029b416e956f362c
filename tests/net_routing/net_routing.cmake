zv_test(NAME net_routing PURE
    SOURCES fake_host.cpp test_service.cpp looper_test.cpp handler_test.cpp service_test.cpp
        plain_proxy_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/plain_proxy.cpp
    LAYERS netpure)
if(TARGET net_routing)
    # Classes derived from program classes are built like the program, without
    # type information.
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/test_service.cpp PROPERTIES COMPILE_OPTIONS -fno-rtti)
    if(ZV_SANITIZE)
        # The library classes carry no type information for the vptr check.
        target_compile_options(net_routing PRIVATE -fno-sanitize=vptr)
    endif()
endif()

# Handlers against the device peer over a real connection.
zv_test(NAME net_routing_peer
    SOURCES routing_peer_test.cpp fake_host.cpp ${CMAKE_SOURCE_DIR}/tests/support/plain_proxy.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/peer_client.cpp
    LAYERS net)
if(TARGET net_routing_peer)
    set_property(GLOBAL APPEND PROPERTY ZV_PEER_TESTS net_routing_peer)
endif()
# Under qemu's user-mode emulation of 32-bit Wine a second resolver thread in
# one process brings the emulator itself down; this program runs in the
# 64-bit tree there.
if(ZV_WINDOWS AND CMAKE_SIZEOF_VOID_P EQUAL 4 AND EXISTS /proc/sys/fs/binfmt_misc/qemu-i386 AND TEST net_routing_peer)
    set_tests_properties(net_routing_peer PROPERTIES DISABLED TRUE)
endif()

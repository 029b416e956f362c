zv_test(NAME net_routing UNITY PURE
    SOURCES test_service.cpp looper_test.cpp handler_test.cpp service_test.cpp plain_proxy_test.cpp
    LAYERS netpure
    LIBS zv_support_routing)
if(TARGET net_routing)
    # Classes derived from program classes are built like the program, without
    # type information.
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/test_service.cpp PROPERTIES COMPILE_OPTIONS -fno-rtti
        SKIP_PRECOMPILE_HEADERS ON)
endif()

# Handlers against the device peer over a real connection.
zv_test(NAME net_routing_peer
    SOURCES routing_peer_test.cpp
    LAYERS net
    LIBS zv_support_routing zv_support_peer_client)
if(TARGET net_routing_peer)
    set_property(GLOBAL APPEND PROPERTY ZV_PEER_TESTS net_routing_peer)
endif()

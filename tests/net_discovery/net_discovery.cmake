set(net_discovery_sources scanner.cpp discovery_test.cpp)
set(net_discovery_layers netpure)
if(ZV_WINDOWS)
    list(APPEND net_discovery_sources discovery_socket_test.cpp)
    set(net_discovery_layers net)
endif()
zv_test(NAME net_discovery PURE
    SOURCES ${net_discovery_sources}
    LAYERS ${net_discovery_layers}
    LIBS zv_support_routing)
if(TARGET net_discovery)
    # Classes derived from program classes are built like the program, without
    # type information.
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/scanner.cpp PROPERTIES COMPILE_OPTIONS -fno-rtti
        SKIP_PRECOMPILE_HEADERS ON)
    # The socket cases bind the discovery port, which every loader binds too.
    zv_uses_discovery_port(net_discovery)
endif()

# The layer-2 transport end to end: the client under Wine in a network
# namespace of its own, the device station (zv_mac_peer, a native program) in
# another, joined by a veth pair that mac-ns-run makes and removes around the
# test. The stream can be relayed to the scripted peer for what rides on it.
set(zv_mac_peer_sources
    ${CMAKE_CURRENT_LIST_DIR}/mac_peer_main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mac_station.cpp)
if(NOT ZV_WINDOWS AND NOT ZV_FUZZ AND NOT ZV_BENCH)
    add_executable(zv_mac_peer ${zv_mac_peer_sources})
    target_include_directories(zv_mac_peer PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(zv_mac_peer PRIVATE ${ZV_WARNINGS})
endif()

zv_test(NAME mac_connection
    SOURCES
        mac_connection_test.cpp
    LAYERS app
    LIBS zv_support_peer_client zv_support_processes)
if(TARGET mac_connection)
    # The child that a session over this transport is handed to.
    add_executable(mac_hand_over_probe ${CMAKE_CURRENT_LIST_DIR}/mac_hand_over_probe.cpp)
    target_compile_options(mac_hand_over_probe PRIVATE ${ZV_WARNINGS})
    zv_layer_targets(zv_mac_probe_layers app)
    target_link_libraries(mac_hand_over_probe PRIVATE ${zv_mac_probe_layers})
    zv_test_path(mac_connection ZV_MAC_HAND_OVER_PROBE "Z:$<TARGET_FILE:mac_hand_over_probe>")
    add_dependencies(mac_connection mac_hand_over_probe)
    # The peer's fragment, read after this one, starts zv_peer around the test.
    set_property(GLOBAL APPEND PROPERTY ZV_PEER_TESTS mac_connection)
    # The station needs nothing of the program: the host compiler builds it
    # straight from its two sources.
    find_program(ZV_HOST_CXX NAMES c++ g++ REQUIRED)
    set(zv_mac_peer_program ${CMAKE_BINARY_DIR}/mac-peer-host/zv_mac_peer)
    add_custom_command(OUTPUT ${zv_mac_peer_program}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/mac-peer-host
        COMMAND ${ZV_HOST_CXX} -std=c++17 -O1 -g -Wall -Wextra -I${CMAKE_SOURCE_DIR}
            ${zv_mac_peer_sources} -o ${zv_mac_peer_program}
        DEPENDS ${zv_mac_peer_sources} ${CMAKE_CURRENT_LIST_DIR}/mac_station.h
            ${CMAKE_SOURCE_DIR}/tests/peer/hex.h
        VERBATIM)
    add_custom_target(zv_mac_peer_host DEPENDS ${zv_mac_peer_program})
    add_dependencies(mac_connection zv_mac_peer_host)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(zv_mac_bits 32)
    else()
        set(zv_mac_bits 64)
    endif()
    set_target_properties(mac_connection PROPERTIES CROSSCOMPILING_EMULATOR
        "sh;${CMAKE_CURRENT_LIST_DIR}/mac-ns-run;${zv_mac_bits};${zv_mac_peer_program}")
    set_tests_properties(mac_connection PROPERTIES SKIP_RETURN_CODE 77)
endif()

# Test support built once per tree: test, fuzz and benchmark programs link
# these instead of compiling shared sources by path.

# Connections, loopers, proxies and the plain proxy in memory, and the
# routing host whose timers run only when a test fires them, for what sits
# on a connection.
zv_support(NAME zv_support_net
    SOURCES memory_connection.cpp plain_proxy.cpp held_timer_host.cpp
    LAYERS netpure)

# The fixture of handler, looper and service tests: a fresh looper on the
# held-timer host.
zv_support(NAME zv_support_routing GTEST
    SOURCES routing_test.cpp
    LAYERS netpure
    LIBS zv_support_net)

# The device peer's code that tests run in their own process: framing, the
# secure and legacy logins, the login road's digest and the device tables.
# The peer program links it too.
zv_support(NAME zv_support_peer EVERY_TREE
    SOURCES
        ${CMAKE_SOURCE_DIR}/tests/peer/device_runs.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/device_tables.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/framing.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/generated_tables.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/lantern_flows.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/legacy_server.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/path_replies.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/peer_login.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/peer_md5.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/script.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/tools_set.cpp
    LAYERS foundation crypto netpure)
if(TARGET zv_support_peer)
    target_include_directories(zv_support_peer PUBLIC ${ZV_TFM_INCLUDE})
endif()

# Windows tests against the device peer: its control client and a TCP
# connection to it.
zv_support(NAME zv_support_peer_client WINDOWS GTEST
    SOURCES
        ${CMAKE_SOURCE_DIR}/tests/net_connection/connection_fixture.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/peer_client.cpp
    LAYERS net)

# A session on the device peer, logged in as the program logs in.
zv_support(NAME zv_support_peer_session WINDOWS GTEST
    SOURCES peer_session_test.cpp
    LAYERS api
    LIBS zv_support_peer_client)

# The comparison line and the clock of the benchmarks that run under Wine.
zv_support(NAME zv_support_wine_bench WINE_BENCH
    SOURCES bench_report.cpp bench_clock.cpp
    LAYERS foundation)

# Child processes that end with the test, whole files, and the feeds of
# the tests' upgrade server.
zv_support(NAME zv_support_processes WINDOWS
    SOURCES job_child.cpp upgrade_feed.cpp whole_file.cpp
    LAYERS foundation)

# The desk and the in-process device of the benchmarks of the program's
# windows (64-bit only, as those benchmarks are).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    zv_support(NAME zv_support_window_bench WINE_BENCH
        SOURCES bench_desk.cpp bench_device.cpp
        LAYERS gen
        LIBS zv_support_object_maps zv_support_wine_bench)
endif()

# Windows tests: an off-screen canvas, the pump, the screenshot taker, a
# real drag driven through the system, the board that hosts widgets, the tab
# host and the key sender.
zv_support(NAME zv_support_gui WINDOWS
    SOURCES dib_canvas.cpp gui_pump.cpp screenshot.cpp system_drag.cpp
        ${CMAKE_SOURCE_DIR}/tests/kwt_edit/send_keys.cpp
        ${CMAKE_SOURCE_DIR}/tests/kwt_tabs/tab_host.cpp
        ${CMAKE_SOURCE_DIR}/tests/kwt_widget/widget_board.cpp
    LAYERS kwt LIBS ${ZV_ZLIB})

# The comparison line of every benchmark and the runs' seconds.
zv_support(NAME zv_support_bench BENCH
    SOURCES bench_report.cpp bench_seconds.cpp
    LIBS benchmark pthread)

# Descriptor text made from a seed, as the device peer serves it, for the
# tests that read the peer's set in their own process (the peer and the
# benchmark compile it into themselves with their own flags). Test code.
zv_support(NAME zv_support_descriptor_text
    SOURCES ${CMAKE_SOURCE_DIR}/tests/peer/descriptor_text.cpp
    LAYERS foundation)
if(TARGET zv_support_descriptor_text)
    zv_test_code_options(zv_support_descriptor_text)
endif()

# A table row source with records by id and its events, key columns and
# predicates, for the table's tests and benchmarks.
zv_support(NAME zv_support_table EVERY_TREE
    SOURCES fake_table_source.cpp
    LAYERS kwtpure)

zv_bench(NAME wavor4_bench
    SOURCES wavor4_bench.cpp ${CMAKE_SOURCE_DIR}/tests/plugin_host/newer/standin_host.cpp
        ${CMAKE_SOURCE_DIR}/tests/plugin_host/newer/host_arena.cpp
        ${CMAKE_SOURCE_DIR}/tests/plugin_host/newer/slot_blocks.cpp ${ZV_WAVOR4_SOURCES}
    LAYERS foundation LIBS zv_plugin_common zv_support_bench)

# The recording stand-in host linked natively with the probe plug-in's
# sources (the 32-bit DLL build of both is the harness's business).
zv_test(NAME plugin_host_test UNITY PURE
    SOURCES plugin_host_test.cpp standin_host.cpp host_arena.cpp slot_blocks.cpp probe_plugin.cpp wavor4_registration_test.cpp wavor4_card_units_test.cpp wavor4_card_enums_test.cpp
        routing_plugins_test.cpp tool_run_test.cpp tool_device_test.cpp wlan_producers_test.cpp tool_window_test.cpp ${ZV_WAVOR4_SOURCES} ${ZV_PATHOR2_SOURCES} ${ZV_HYVO_SOURCES}
    LAYERS foundation LIBS zv_plugin_common)

# The 32-bit tree: the stand-in as quenlib.dll, the probe as a plug-in DLL
# that imports it, and the harness that loads both in one process.
zv_plugin_dll(NAME zv_quenlib_newer GENERATION newer HOST_LIBRARY OUTPUT_NAME quenlib
    SOURCES standin_host.cpp host_arena.cpp slot_blocks.cpp standin_entry.cpp)
zv_plugin_dll(NAME zv_probe_plugin GENERATION newer HOST zv_quenlib_newer OUTPUT_NAME probe
    SOURCES probe_plugin.cpp probe_entry.cpp layout_checks.cpp
    DEFINITIONS ZV_PLUGIN_EXPORTS_WAVOR4_INLINES)

if(ZV_WINDOWS AND CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT ZV_BENCH AND NOT ZV_FUZZ)
    zv_test(NAME plugin_harness_test
        SOURCES plugin_harness_test.cpp ../pe_tables.cpp
        LAYERS foundation LIBS zv_plugin_common)
    zv_test_path(plugin_harness_test ZV_PLUGIN_DIR "Z:${CMAKE_BINARY_DIR}/plugins")
    add_dependencies(plugin_harness_test zv_quenlib_newer zv_probe_plugin zv_wavor4 zv_pathor2 zv_hyvo)
endif()

# The dump tool and table reader of plug-in DLLs (32-bit tree).
if(ZV_WINDOWS AND CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT ZV_BENCH AND NOT ZV_FUZZ)
    add_executable(zv_plugin_dump ${CMAKE_CURRENT_LIST_DIR}/plugin_dump_tool.cpp ${CMAKE_CURRENT_LIST_DIR}/../pe_tables.cpp)
    target_include_directories(zv_plugin_dump PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(zv_plugin_dump PRIVATE ${ZV_WARNINGS})
    add_dependencies(zv_plugin_dump zv_quenlib_newer)
endif()

zv_wine_bench32(NAME probe_load_bench SOURCES probe_load_bench.cpp
    LIBS zv_support_wine_bench PLUGINS zv_quenlib_newer zv_probe_plugin zv_pathor2 zv_hyvo zv_wavor4)

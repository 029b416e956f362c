# The recording stand-in host linked natively with the probe plug-in's
# sources (the 32-bit DLL build of both is the harness's business).
zv_test(NAME plugin_host_test PURE
    SOURCES plugin_host_test.cpp standin_host.cpp probe_plugin.cpp
    LAYERS foundation LIBS zv_plugin_common)

# The 32-bit tree: the stand-in as quenlib.dll, the probe as a plug-in DLL
# that imports it, and the harness that loads both in one process.
zv_plugin_dll(NAME zv_quenlib_newer GENERATION newer HOST_LIBRARY OUTPUT_NAME quenlib
    SOURCES standin_host.cpp)
zv_plugin_dll(NAME zv_probe_plugin GENERATION newer HOST zv_quenlib_newer OUTPUT_NAME probe
    SOURCES probe_plugin.cpp probe_entry.cpp layout_checks.cpp
    DEFINITIONS ZV_PLUGIN_EXPORTS_WAVOR4_INLINES)

if(ZV_WINDOWS AND CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT ZV_BENCH AND NOT ZV_FUZZ)
    zv_test(NAME plugin_harness_test
        SOURCES plugin_harness_test.cpp ../pe_tables.cpp
        LAYERS foundation LIBS zv_plugin_common)
    target_compile_definitions(plugin_harness_test PRIVATE ZV_PLUGIN_DIR="Z:${CMAKE_BINARY_DIR}/plugins")
    add_dependencies(plugin_harness_test zv_quenlib_newer zv_probe_plugin)
endif()

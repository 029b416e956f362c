# wavor2's own support library and the plug-in's sources with the older
# stand-in host, natively and in every tree (in the lean 32-bit tree both
# share the program plugin_suites).
zv_test(NAME wavor2_support_test PURE
    SOURCES wavor2_support_test.cpp
    LAYERS foundation LIBS zv_plugin_older)

zv_test(NAME wavor2_plugin_test UNITY PURE
    SOURCES wavor2_plugin_test.cpp ${ZV_WAVOR2_SOURCES}
    LAYERS foundation LIBS zv_support_standin_older zv_support_peer
    WIN32_EXCLUDE Wavor2CardDeathTest.*)

zv_fuzz(NAME wavor2_message_fuzz SOURCES wavor2_message_fuzz.cpp LIBS zv_plugin_older)

# The 32-bit tree: the older quenlib.dll and wavor2.dll in one process.
if(ZV_WINDOWS AND CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT ZV_BENCH AND NOT ZV_FUZZ)
    zv_test(NAME wavor2_harness_test
        SOURCES wavor2_harness_test.cpp ../plugin_host/pe_tables.cpp
        LAYERS foundation LIBS zv_support_peer)
    zv_test_path(wavor2_harness_test ZV_PLUGIN_DIR "Z:${CMAKE_BINARY_DIR}/plugins")
    add_dependencies(wavor2_harness_test zv_quenlib_older zv_wavor2)
endif()

# The card record through the older packer against the program's Packer,
# one 32-bit process (make bench).
zv_wine_bench32(NAME wavor2_packer_bench
    SOURCES wavor2_packer_bench.cpp ../plugin_host/older/standin_older.cpp ../plugin_host/older/standin_packer.cpp
        ../plugin_host/older/standin_columns.cpp ../plugin_host/older/standin_enums.cpp
        ../plugin_host/older/standin_interface.cpp ../plugin_host/older/standin_convertors.cpp
        ../plugin_host/older/standin_windows.cpp ../plugin_host/older/standin_panes.cpp ../plugin_host/older/standin_object_window.cpp
        ../plugin_host/older/standin_actions.cpp ${ZV_WAVOR2_SOURCES}
    LAYERS foundation api LIBS zv_plugin_older zv_support_wine_bench)

zv_test(NAME plugin_common_test UNITY PURE
    SOURCES plugin_message_test.cpp plugin_dump_test.cpp plugin_core_test.cpp plugin_m2_interop_test.cpp
        plugin_stream_test.cpp
    LAYERS foundation LIBS zv_plugin_common)

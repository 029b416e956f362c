zv_bench(NAME plugin_bench SOURCES plugin_bench.cpp LAYERS foundation LIBS zv_plugin_common zv_support_bench)

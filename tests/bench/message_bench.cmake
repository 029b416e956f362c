zv_bench(NAME message_bench SOURCES message_bench.cpp LAYERS foundation LIBS zv_support_bench)

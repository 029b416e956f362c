zv_bench(NAME status_tick_bench SOURCES status_tick_bench.cpp LAYERS foundation api gen views LIBS zv_support_bench)

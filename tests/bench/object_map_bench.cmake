zv_bench(NAME object_map_bench SOURCES object_map_bench.cpp LAYERS foundation api LIBS zv_support_bench)

zv_bench(NAME graph_bench SOURCES graph_bench.cpp LAYERS views LIBS zv_support_bench)

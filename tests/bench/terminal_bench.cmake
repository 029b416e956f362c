zv_bench(NAME terminal_bench SOURCES terminal_bench.cpp LAYERS api LIBS zv_support_bench)

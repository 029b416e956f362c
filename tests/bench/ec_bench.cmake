zv_bench(NAME ec_bench SOURCES ec_bench.cpp LAYERS foundation crypto LIBS crypto zv_support_bench)

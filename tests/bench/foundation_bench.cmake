zv_bench(NAME foundation_bench SOURCES foundation_bench.cpp LAYERS foundation LIBS zv_support_bench)

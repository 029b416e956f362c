zv_bench(NAME foundation_bench SOURCES foundation_bench.cpp LAYERS foundation LIBS benchmark pthread)

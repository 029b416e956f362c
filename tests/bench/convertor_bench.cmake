zv_bench(NAME convertor_bench SOURCES convertor_bench.cpp LAYERS views LIBS zv_support_bench)

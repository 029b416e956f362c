zv_bench(NAME table_bench SOURCES table_bench.cpp LAYERS foundation kwtpure LIBS zv_support_bench)

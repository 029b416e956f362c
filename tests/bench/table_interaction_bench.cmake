zv_bench(NAME table_interaction_bench SOURCES table_interaction_bench.cpp LAYERS foundation kwtpure
    LIBS zv_support_bench zv_support_table)

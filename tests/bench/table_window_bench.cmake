zv_wine_bench(NAME table_window_bench SOURCES table_window_bench.cpp LAYERS gen
    LIBS zv_support_window_bench)

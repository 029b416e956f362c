zv_wine_bench(NAME status_window_bench SOURCES status_window_bench.cpp LAYERS gen
    LIBS zv_support_window_bench)

zv_wine_bench(NAME form_bench SOURCES form_bench.cpp LAYERS gen
    LIBS zv_support_window_bench)

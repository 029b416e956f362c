zv_wine_bench(NAME table_paint_bench SOURCES table_paint_bench.cpp LAYERS views
    LIBS zv_support_table zv_support_gui zv_support_wine_bench)

zv_test(NAME table_model_test UNITY PURE
    SOURCES
        columns_sorting_test.cpp
        filter_rows_test.cpp
        groups_test.cpp
        layout_persistence_test.cpp
        layout_test.cpp
        row_events_test.cpp
        row_id_index_test.cpp
        row_list_test.cpp
        row_sort_test.cpp
        spare_rows_test.cpp
    LAYERS kwtpure
    LIBS zv_support_table)
zv_test(NAME table_window_test
    SOURCES table_window_test.cpp
    LAYERS kwt
    LIBS zv_support_table zv_support_gui)
# The cell text drawer, the column classes and the window's layout store.
zv_test(NAME table_view_test
    SOURCES table_columns_test.cpp table_layout_window_test.cpp table_paint_test.cpp
    LAYERS views
    LIBS zv_support_table zv_support_gui)

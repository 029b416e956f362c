# How users work the table: selection, find, the table menu and its row count
# text, the column chooser's type-ahead; free of windows, tested natively.
zv_add_sources(kwtpure column_type_ahead.cpp lower_cased.cpp row_count_text.cpp table_find.cpp table_menu.cpp
    table_selection.cpp)

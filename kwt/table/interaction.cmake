# How users work the table: selection, find and the column chooser's
# type-ahead, free of windows so that they are tested natively.
zv_add_sources(kwtpure column_type_ahead.cpp lower_cased.cpp table_find.cpp table_selection.cpp)

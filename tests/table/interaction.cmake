# Selection by clicks and keys, dragging, find with its history, the table
# menu and the row count text, the column chooser's type-ahead.
zv_test(NAME table_interaction_test UNITY PURE
    SOURCES drag_test.cpp row_mouse_test.cpp selection_test.cpp find_test.cpp table_menu_test.cpp
        type_ahead_test.cpp
    LAYERS kwtpure
    LIBS zv_support_table)
# The same through the table's window: clicks, keys and listeners, the
# table menu's popup, key bindings and the column chooser.
zv_test(NAME table_input_test
    SOURCES table_input_test.cpp table_menu_window_test.cpp column_chooser_test.cpp
    LAYERS kwt
    LIBS zv_support_table zv_support_gui)
zv_uses_desktop_input(table_input_test)

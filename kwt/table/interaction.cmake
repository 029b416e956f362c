# How users work the table: selection, the header's and the rows' mouse,
# find, the table menu and its row count text, the column chooser's
# type-ahead; free of windows.
zv_add_sources(kwtpure column_drag.cpp column_type_ahead.cpp drag_auto_scroll.cpp header_mouse.cpp lower_cased.cpp
    row_count_text.cpp row_drag.cpp row_mouse.cpp table_find.cpp table_key_bindings.cpp table_menu.cpp
    table_selection.cpp table_ticks.cpp)
# The table menu's popup and header button, the column chooser's window.
zv_add_sources(kwt WINDOWS column_chooser.cpp header_menu_button.cpp table_popup_menu.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    header_menu_button.cpp # fill
)

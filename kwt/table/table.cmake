zv_add_sources(kwtpure
    column_hash.cpp
    comment_filter.cpp
    filter_rows.cpp
    inline_comments.cpp
    layout_persistence.cpp
    parent_nodes.cpp
    row_id_index.cpp
    row_list.cpp
    rows_text.cpp
    sort_key.cpp
    spare_rows.cpp
    table_geometry.cpp
    table_model.cpp
    table_sorting.cpp)
zv_add_sources(kwt row_info.cpp)
zv_add_sources(kwt WINDOWS acolumn_data.cpp category_strip.cpp filter_bar.cpp highlighted_text.cpp rows_copy.cpp
    system_column_data.cpp table_painter.cpp)
# The table's window, one class in files by concern (table_window.h).
zv_add_sources(kwt WINDOWS
    table_window.cpp
    table_window_drop.cpp
    table_window_filters.cpp
    table_window_find.cpp
    table_window_keys.cpp
    table_window_menus.cpp
    table_window_mouse.cpp
    table_window_scrolling.cpp
    table_window_selection.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    table_painter.cpp # fill
)

# Compiled alone (cmake/program_units.cmake): through their headers they
# include the system's shell or OLE headers, whose interfaces IFont and
# IObjectProvider are named as the toolkit's.
zv_program_alone(table_window_drop.cpp)

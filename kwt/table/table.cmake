zv_add_sources(kwtpure
    column_hash.cpp
    comment_filter.cpp
    filter_rows.cpp
    inline_comments.cpp
    layout_persistence.cpp
    parent_nodes.cpp
    row_id_index.cpp
    row_list.cpp
    sort_key.cpp
    table_geometry.cpp
    table_model.cpp
    table_sorting.cpp)
zv_add_sources(kwt row_info.cpp)
zv_add_sources(kwt WINDOWS acolumn_data.cpp category_strip.cpp filter_bar.cpp highlighted_text.cpp
    system_column_data.cpp table.cpp table_painter.cpp)

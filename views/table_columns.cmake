zv_add_sources(views WINDOWS bar_columns.cpp combined_columns.cpp optional_column.cpp
    text_columns.cpp)

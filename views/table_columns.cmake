zv_add_sources(views WINDOWS bar_columns.cpp combined_columns.cpp text_columns.cpp)

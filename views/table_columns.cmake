zv_add_sources(views WINDOWS bar_columns.cpp combined_columns.cpp optional_column.cpp
    text_columns.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    combined_columns.cpp # NO_CATEGORY
    optional_column.cpp # NO_CATEGORY
    text_columns.cpp # NO_CATEGORY
)

zv_bench(NAME table_column_sort_bench SOURCES table_column_sort_bench.cpp LAYERS foundation kwtpure views
    LIBS zv_support_bench zv_support_table)
# As in table_bench: the table calls its columns through their interface.
if(TARGET table_column_sort_bench)
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/table_column_sort_bench.cpp
        PROPERTIES COMPILE_OPTIONS "-fno-devirtualize-speculatively")
endif()

zv_bench(NAME table_bench SOURCES table_bench.cpp LAYERS foundation kwtpure LIBS zv_support_bench)
# The peers call the predicates and columns through their interfaces, as the
# table in its own library must: no guessing the one implementation in sight.
if(TARGET table_bench)
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/table_bench.cpp PROPERTIES COMPILE_OPTIONS "-fno-devirtualize-speculatively")
endif()

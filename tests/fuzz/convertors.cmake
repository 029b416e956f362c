foreach(target convertor_fuzz filter_fuzz enum_node_fuzz)
    zv_fuzz(NAME ${target} SOURCES ${target}.cpp convertor_harness.cpp LAYERS views)
endforeach()

foreach(target convertor_fuzz filter_fuzz enum_node_fuzz)
    zv_fuzz(NAME ${target} SOURCES ${target}.cpp convertor_harness.cpp LAYERS views)
    if(ZV_FUZZ)
        # The library classes carry no type information for the vptr check.
        target_compile_options(${target} PRIVATE -fno-sanitize=vptr)
    endif()
endforeach()

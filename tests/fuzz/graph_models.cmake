zv_fuzz(NAME graph_model_fuzz SOURCES graph_model_fuzz.cpp LAYERS views)
if(ZV_FUZZ)
    target_compile_options(graph_model_fuzz PRIVATE -fno-sanitize=vptr)
endif()

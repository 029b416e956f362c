# Graph models and, in the Windows builds, the graph window: one program.
zv_test(NAME graph_test PURE SOURCES graph_model_test.cpp LAYERS views)
if(ZV_SANITIZE AND TARGET graph_test)
    target_compile_options(graph_test PRIVATE -fno-sanitize=vptr)
endif()

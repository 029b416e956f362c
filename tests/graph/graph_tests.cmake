# Graph models and, in the Windows builds, the graph window: one program.
set(zv_graph_sources graph_model_test.cpp graph_geometry_test.cpp)
set(zv_graph_libs "")
if(ZV_WINDOWS)
    list(APPEND zv_graph_sources graph_window_test.cpp)
    set(zv_graph_libs zv_support_gui)
endif()
zv_test(NAME graph_test UNITY PURE SOURCES ${zv_graph_sources} LAYERS views LIBS ${zv_graph_libs})
zv_uses_desktop_input(graph_test)

zv_fuzz(NAME graph_model_fuzz SOURCES graph_model_fuzz.cpp LAYERS views)

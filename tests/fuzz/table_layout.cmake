zv_fuzz(NAME table_layout_fuzz SOURCES table_layout_fuzz.cpp LAYERS foundation kwtpure)

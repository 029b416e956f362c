zv_fuzz(NAME file_drop_list_fuzz SOURCES file_drop_list_fuzz.cpp LAYERS app)

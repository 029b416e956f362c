zv_fuzz(NAME skin_fuzz SOURCES skin_fuzz.cpp LAYERS views)

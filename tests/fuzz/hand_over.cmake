zv_fuzz(NAME hand_over_fuzz SOURCES hand_over_fuzz.cpp LAYERS app)

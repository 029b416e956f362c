zv_fuzz(NAME terminal_screen_fuzz SOURCES terminal_screen_fuzz.cpp LAYERS api)

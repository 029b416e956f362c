zv_fuzz(NAME regex_fuzz SOURCES regex_fuzz.cpp LAYERS foundation)

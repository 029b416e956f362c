zv_fuzz(NAME regex_fuzz SOURCES regex_fuzz.cpp ../regex/regex_reference.cpp LAYERS foundation)

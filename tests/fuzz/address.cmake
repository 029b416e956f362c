zv_fuzz(NAME address_parse_fuzz SOURCES address_parse_fuzz.cpp LAYERS foundation)

zv_fuzz(NAME ec_decode_fuzz SOURCES ec_decode_fuzz.cpp LAYERS foundation crypto)

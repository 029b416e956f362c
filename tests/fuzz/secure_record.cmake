zv_fuzz(NAME secure_record_fuzz SOURCES secure_record_fuzz.cpp LAYERS foundation crypto netpure)

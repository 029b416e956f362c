zv_fuzz(NAME record_open_fuzz SOURCES record_open_fuzz.cpp LAYERS foundation crypto)
zv_fuzz(NAME feedback_rc4_fuzz SOURCES feedback_rc4_fuzz.cpp LAYERS foundation crypto)

zv_fuzz(NAME legacy_record_fuzz SOURCES legacy_record_fuzz.cpp LAYERS foundation crypto netpure)
zv_fuzz(NAME legacy_session_fuzz SOURCES legacy_session_fuzz.cpp LAYERS foundation crypto netpure
    LIBS zv_support_net)

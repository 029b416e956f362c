zv_fuzz(NAME discovery_reply_fuzz SOURCES discovery_reply_fuzz.cpp LAYERS netpure)

zv_fuzz(NAME message_unflatten_fuzz SOURCES message_unflatten_fuzz.cpp LAYERS foundation)
zv_fuzz(NAME member_from_bytes_fuzz SOURCES member_from_bytes_fuzz.cpp LAYERS foundation)
zv_fuzz(NAME message_dump_fuzz SOURCES message_dump_fuzz.cpp LAYERS foundation)

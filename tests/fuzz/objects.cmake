zv_fuzz(NAME field_packer_fuzz SOURCES field_packer_fuzz.cpp LAYERS foundation api)
zv_fuzz(NAME slot_descriptor_fuzz SOURCES slot_descriptor_fuzz.cpp LAYERS foundation api gen)
if(TARGET slot_descriptor_fuzz)
    # Its slot class derives from program classes built without type information.
    target_compile_options(slot_descriptor_fuzz PRIVATE -fno-rtti -fno-sanitize=vptr)
endif()
zv_fuzz(NAME map_reply_fuzz SOURCES map_reply_fuzz.cpp LAYERS foundation api)

zv_fuzz(NAME record_open_fuzz SOURCES record_open_fuzz.cpp LAYERS foundation crypto)
zv_fuzz(NAME feedback_rc4_fuzz SOURCES feedback_rc4_fuzz.cpp LAYERS foundation crypto)
if(ZV_FUZZ)
    # The library classes carry no type information for the vptr check.
    target_compile_options(record_open_fuzz PRIVATE -fno-sanitize=vptr)
    target_compile_options(feedback_rc4_fuzz PRIVATE -fno-sanitize=vptr)
endif()

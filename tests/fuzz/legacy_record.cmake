zv_fuzz(NAME legacy_record_fuzz SOURCES legacy_record_fuzz.cpp LAYERS foundation crypto netpure)
zv_fuzz(NAME legacy_session_fuzz SOURCES legacy_session_fuzz.cpp LAYERS foundation crypto netpure)
if(ZV_FUZZ)
    # The library classes carry no type information for the vptr check.
    target_compile_options(legacy_record_fuzz PRIVATE -fno-sanitize=vptr)
    target_compile_options(legacy_session_fuzz PRIVATE -fno-sanitize=vptr)
endif()

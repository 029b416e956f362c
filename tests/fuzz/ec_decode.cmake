zv_fuzz(NAME ec_decode_fuzz SOURCES ec_decode_fuzz.cpp LAYERS foundation crypto)
if(ZV_FUZZ)
    # The library classes carry no type information for the vptr check.
    target_compile_options(ec_decode_fuzz PRIVATE -fno-sanitize=vptr)
endif()

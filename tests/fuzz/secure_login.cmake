zv_fuzz(NAME secure_login_fuzz
    SOURCES secure_login_fuzz.cpp ${CMAKE_SOURCE_DIR}/tests/peer/peer_login.cpp
    LAYERS foundation crypto netpure)
if(ZV_FUZZ)
    # The library classes carry no type information for the vptr check.
    target_compile_options(secure_login_fuzz PRIVATE -fno-sanitize=vptr)
endif()

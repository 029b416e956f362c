zv_fuzz(NAME secure_proxy_fuzz
    SOURCES secure_proxy_fuzz.cpp ${CMAKE_SOURCE_DIR}/tests/peer/peer_login.cpp
    LAYERS foundation crypto netpure)
if(ZV_FUZZ)
    # The library classes carry no type information for the vptr check.
    target_compile_options(secure_proxy_fuzz PRIVATE -fno-sanitize=vptr)
endif()

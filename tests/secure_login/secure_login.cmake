zv_test(NAME secure_login_test PURE
    SOURCES
        mschap_test.cpp
        record_keys_test.cpp
        secure_login_test.cpp
        full_login_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/peer_login.cpp
    LAYERS foundation crypto netpure)
if(ZV_SANITIZE AND TARGET secure_login_test)
    # The library classes carry no type information for the vptr check.
    target_compile_options(secure_login_test PRIVATE -fno-sanitize=vptr)
endif()

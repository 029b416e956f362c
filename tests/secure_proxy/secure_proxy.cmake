zv_test(NAME secure_proxy PURE
    SOURCES
        record_test.cpp
        proxy_fixture.cpp
        proxy_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/peer/peer_login.cpp
    LAYERS foundation crypto netpure)
if(ZV_SANITIZE AND TARGET secure_proxy)
    # The library classes carry no type information for the vptr check.
    target_compile_options(secure_proxy PRIVATE -fno-sanitize=vptr)
endif()

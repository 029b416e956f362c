zv_test(NAME ec_test PURE
    SOURCES ec_test.cpp ec_cases_test.cpp
    LAYERS foundation crypto)
if(ZV_SANITIZE AND TARGET ec_test)
    # The library classes carry no type information for the vptr check.
    target_compile_options(ec_test PRIVATE -fno-sanitize=vptr)
endif()

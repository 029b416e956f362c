zv_test(NAME bigint_test PURE
    SOURCES bigint_test.cpp bigint_cases_test.cpp
    LAYERS foundation crypto)
if(ZV_SANITIZE AND TARGET bigint_test)
    # The library classes carry no type information for the vptr check.
    target_compile_options(bigint_test PRIVATE -fno-sanitize=vptr)
endif()

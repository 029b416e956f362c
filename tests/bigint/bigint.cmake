zv_test(NAME bigint_test PURE
    SOURCES bigint_test.cpp bigint_cases_test.cpp
    LAYERS foundation crypto)

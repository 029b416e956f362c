zv_test(NAME bigint_test PURE
    SOURCES bigint_test.cpp bigint_cases_test.cpp
    LAYERS foundation crypto
    # Every operation keeps every 8th of its differential cases.
    WIN32_CASE_STRIDE 8)

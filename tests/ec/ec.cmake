zv_test(NAME ec_test PURE
    SOURCES ec_test.cpp ec_cases_test.cpp
    LAYERS foundation crypto)

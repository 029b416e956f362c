zv_test(NAME foundation_core_test PURE
    SOURCES base_test.cpp
    LAYERS foundation)

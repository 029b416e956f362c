zv_test(NAME platform_test PURE SOURCES platform_test.cpp LAYERS foundation)

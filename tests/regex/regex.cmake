zv_test(NAME regex_test PURE SOURCES regex_test.cpp LAYERS foundation)

zv_test(NAME regex_test PURE SOURCES regex_test.cpp regex_reference.cpp LAYERS foundation)

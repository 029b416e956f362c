zv_test(NAME descriptor_test PURE SOURCES js_parser_test.cpp js_tree_text.cpp LAYERS foundation)

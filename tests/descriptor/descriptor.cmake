zv_test(NAME descriptor_test UNITY PURE SOURCES js_parser_test.cpp js_parser_reference_test.cpp js_tree_text.cpp LAYERS foundation
    # Every chunking of every document is the suite's time; one-piece parsing
    # of the same documents stays.
    WIN32_EXCLUDE JSParser.ChunkingDoesNotChangeTheTree)

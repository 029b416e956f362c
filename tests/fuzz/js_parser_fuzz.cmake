zv_fuzz(NAME js_parser_fuzz SOURCES js_parser_fuzz.cpp ../descriptor/js_tree_text.cpp LAYERS foundation)

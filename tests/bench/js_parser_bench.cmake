zv_bench(NAME js_parser_bench SOURCES js_parser_bench.cpp LAYERS foundation LIBS benchmark pthread)

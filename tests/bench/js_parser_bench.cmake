zv_bench(NAME js_parser_bench SOURCES js_parser_bench.cpp LAYERS foundation LIBS zv_support_bench)

zv_add_sources(foundation jsnode.cpp js_parser.cpp)

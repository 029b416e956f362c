zv_add_sources(crypto ec.cpp)

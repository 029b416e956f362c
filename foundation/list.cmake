zv_add_sources(foundation list.cpp)

zv_add_sources(foundation vector.cpp)

zv_add_sources(foundation stream.cpp)

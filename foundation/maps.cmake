zv_add_sources(foundation maps.cpp)

zv_add_sources(foundation color.cpp geometry.cpp)

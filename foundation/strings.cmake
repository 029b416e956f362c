zv_add_sources(foundation string.cpp)

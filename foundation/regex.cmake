zv_add_sources(foundation regex.cpp)

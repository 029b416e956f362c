zv_add_sources(foundation base.cpp)

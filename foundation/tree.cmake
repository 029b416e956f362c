zv_add_sources(foundation tree.cpp)

zv_add_sources(foundation vector.cpp sized_block.cpp)

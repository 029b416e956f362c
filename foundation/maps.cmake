zv_add_sources(foundation maps.cpp message_map.cpp u32_index.cpp)

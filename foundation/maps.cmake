zv_add_sources(foundation maps.cpp message_map.cpp)

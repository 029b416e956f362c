zv_add_sources(kwtpure frame_placement.cpp resize_zone.cpp)

zv_add_sources(foundation assertion.cpp base.cpp block_object.cpp object_set.cpp)

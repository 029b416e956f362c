zv_add_sources(kwt WINDOWS com_object.cpp)

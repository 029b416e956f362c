zv_add_sources(api object.cpp service.cpp)

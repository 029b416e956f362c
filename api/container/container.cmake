zv_add_sources(api container_registry.cpp)

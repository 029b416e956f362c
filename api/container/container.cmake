zv_add_sources(api
    container_registry.cpp
    map_support.cpp
    object_map.cpp
    object_holder.cpp
    object_map_edits.cpp
    session_services.cpp)

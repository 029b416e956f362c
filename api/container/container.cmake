zv_add_sources(api
    container_registry.cpp
    map_support.cpp
    object_map.cpp
    object_holder.cpp
    object_map_edits.cpp
    ordered_object_map.cpp
    session_services.cpp)

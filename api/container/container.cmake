zv_add_sources(api
    command_runner.cpp
    container_registry.cpp
    device_query_sender.cpp
    device_table_enums.cpp
    filtered_map.cpp
    map_support.cpp
    map_search.cpp
    map_views.cpp
    object_action.cpp
    object_map.cpp
    object_holder.cpp
    object_query.cpp
    object_row_info.cpp
    object_map_edits.cpp
    ordered_object_map.cpp
    provider_name.cpp
    session_services.cpp
    setup_manager.cpp
    table_data.cpp
    terminal_opener.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    setup_manager.cpp # FINISHED_KEY
    object_query.cpp # ID_KEY
    object_map_edits.cpp # u32Key
    ordered_object_map.cpp # u32Key
)

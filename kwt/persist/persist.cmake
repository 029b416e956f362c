zv_add_sources(kwtpure settings_message.cpp settings_values.cpp settings_store.cpp
    persistent_registry.cpp key_value_map.cpp)
zv_add_sources(kwt WINDOWS settings_save.cpp)

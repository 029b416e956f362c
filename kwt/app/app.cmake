zv_add_sources(kwtpure placement_scale.cpp)
zv_add_sources(kwt WINDOWS
    application.cpp
    dialog_keys.cpp
    focus.cpp
    placement_settings.cpp
    program_instance.cpp
    pump_filters.cpp)

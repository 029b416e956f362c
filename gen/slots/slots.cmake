zv_add_sources(gen
    descriptor_keys.cpp
    slot.cpp
    slot_ui_standins.cpp)

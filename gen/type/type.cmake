zv_add_sources(gen
    descriptor_error.cpp
    generic_packer.cpp
    record_layout.cpp
    slot_condition.cpp)

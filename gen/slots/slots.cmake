zv_add_sources(gen
    about_slot.cpp
    address_slots.cpp
    address_spec_field.cpp
    bar_number_slots.cpp
    change_rate_slots.cpp
    date_and_time_field.cpp
    descriptor_keys.cpp
    enum_slot.cpp
    file_slot.cpp
    flag_slots.cpp
    graph_samples.cpp
    graph_slot.cpp
    grid_multi_number_slot.cpp
    hyperlink_slot.cpp
    lookup_slot.cpp
    lookup_table.cpp
    multi_address_slots.cpp
    multi_bits_slots.cpp
    multi_field.cpp
    multi_record_slot.cpp
    multi_slots.cpp
    multi_tuple_slot.cpp
    notice_lines.cpp
    number_slots.cpp
    number_table_slot.cpp
    object_slot.cpp
    object_type_slot.cpp
    prefix_slot.cpp
    presence_field.cpp
    range_slots.cpp
    set_slot.cpp
    slot_builders.cpp
    slot.cpp
    slot_factory.cpp
    status_bar_slot.cpp
    status_field_shape.cpp
    status_slot.cpp
    table_detail.cpp
    table_slot.cpp
    text_list_slots.cpp
    text_slots.cpp
    time_slots.cpp
    tristate_slot.cpp
    tuple_slot.cpp
    union_slot.cpp
    wrapper_slots.cpp
    slot_ui_standins.cpp)
# The columns and text views come from their layers where those are built;
# elsewhere they are recorded stand-ins.
zv_add_sources(gen WINDOWS conditional_column.cpp slot_columns.cpp slot_views.cpp text_panes.cpp)
if(NOT ZV_WINDOWS)
    zv_add_sources(gen slot_native_standins.cpp)
endif()

zv_add_sources(gen
    about_slot.cpp
    alias_slots.cpp
    autoset_slot.cpp
    address_slots.cpp
    address_spec_field.cpp
    bar_number_slots.cpp
    change_rate_slots.cpp
    concat_slot.cpp
    context_link.cpp
    context_menu_slot.cpp
    context_opener.cpp
    date_and_time_field.cpp
    deck_slot.cpp
    descriptor_keys.cpp
    doit_command.cpp
    doit_slot.cpp
    enum_slot.cpp
    file_slot.cpp
    filter_slot.cpp
    flag_slots.cpp
    graph_samples.cpp
    graph_slot.cpp
    grid_multi_number_slot.cpp
    group_slot.cpp
    hyperlink_slot.cpp
    layout_slots.cpp
    lookup_reader.cpp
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
    poll_keys.cpp
    slot_path.cpp
    prefix_slot.cpp
    presence_field.cpp
    range_slots.cpp
    set_slot.cpp
    set_held_flags.cpp
    slot_buttons.cpp
    slot_builders.cpp
    slot.cpp
    slot_factory.cpp
    status_bar_slot.cpp
    status_field_shape.cpp
    status_slot.cpp
    table_detail.cpp
    table_filter.cpp
    table_slot.cpp
    text_list_slots.cpp
    text_slots.cpp
    time_slots.cpp
    toggle_slot.cpp
    tristate_slot.cpp
    tuple_slot.cpp
    union_slot.cpp
    word_index.cpp
    wrapper_slots.cpp
    slot_ui_standins.cpp)
# The columns and text views come from their layers where those are built;
# elsewhere they are recorded stand-ins.
zv_add_sources(gen WINDOWS conditional_column.cpp edit_end_watch.cpp layout_views.cpp slot_columns.cpp slot_toolbar_buttons.cpp slot_views.cpp
    text_panes.cpp)
if(NOT ZV_WINDOWS)
    zv_add_sources(gen slot_native_standins.cpp)
endif()

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    text_list_slots.cpp # Bytes, Texts
    status_slot.cpp # Held
    lookup_slot.cpp # NO_PATH_LINE
    graph_samples.cpp # at, u32At
    wrapper_slots.cpp # entryFor, labelFor, valueAt
    context_opener.cpp # installed
    graph_slot.cpp # nameOf
    layout_slots.cpp # nameOf, nesting
    slot_builders.cpp # named
    group_slot.cpp # nesting
    tuple_slot.cpp # nesting, placed
    union_slot.cpp # nesting, placed
    time_slots.cpp # numberField
    multi_field.cpp # placeOf
    text_slots.cpp # valueAt
    context_link.cpp # fieldKey
)

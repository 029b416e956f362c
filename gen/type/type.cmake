zv_add_sources(gen
    caction.cpp
    calias.cpp
    citem.cpp
    cdoit.cpp
    cmap.cpp
    cquery.cpp
    csetup.cpp
    create_type.cpp
    ctype.cpp
    descriptor_error.cpp
    editor_builder.cpp
    form_plan.cpp
    generic_object.cpp
    icon_list.cpp
    marked_slot_list.cpp
    object_map_ref.cpp
    type_field_lookup.cpp
    generic_packer.cpp
    record_layout.cpp
    run_kind_support.cpp
    run_window_maker.cpp
    slot_condition.cpp
    slot_list.cpp
    table_window_fill.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    ctype.cpp # AREA, freeText, sameText, u32At
    create_type.cpp # KINDS
    generic_packer.cpp # at
    cmap.cpp # freeText, registry, skinHidden
    icon_list.cpp # installed
    run_window_maker.cpp # installed
)

zv_add_sources(api
    address_info_field.cpp
    array_fields.cpp
    bool_fields.cpp
    member_field.cpp
    number_fields.cpp
    packer.cpp
    paired_array_fields.cpp
    shared_field.cpp
    unset_list.cpp
    value_fields.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    paired_array_fields.cpp # fldAddr6Array, fldRawArray
    bool_fields.cpp # BoolField
)

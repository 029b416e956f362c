# Text editing and the combo box: the pure models build everywhere.
zv_add_sources(kwtpure
    display_order.cpp
    drop_list_geometry.cpp
    edit_core.cpp)
zv_add_sources(kwt WINDOWS
    combo_box.cpp
    drop_button.cpp
    drop_list.cpp
    edit_field.cpp
    enum_display.cpp
    host_lookup.cpp
    ip_address_edit.cpp
    multi_line_edit.cpp
    text_edit.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    drop_button.cpp # arrowIcon
    combo_box.cpp # NO_ROW
)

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

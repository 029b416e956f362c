# Text editing and the combo box: the pure models build everywhere.
zv_add_sources(kwtpure
    display_order.cpp
    drop_list_geometry.cpp
    edit_core.cpp)

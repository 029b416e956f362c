# The edit field's text model and the combo box's display order are pure and
# run natively too; the widgets join the same program in the Windows builds.
set(zv_kwt_edit_sources edit_core_test.cpp display_order_test.cpp drop_list_geometry_test.cpp)
set(zv_kwt_edit_layers foundation kwtpure)
set(zv_kwt_edit_libs "")
if(ZV_WINDOWS)
    list(APPEND zv_kwt_edit_sources edit_field_test.cpp combo_box_test.cpp ip_address_edit_test.cpp
        multi_line_edit_test.cpp)
    list(APPEND zv_kwt_edit_layers kwt)
    set(zv_kwt_edit_libs zv_support_gui)
endif()
zv_test(NAME kwt_edit_test UNITY PURE SOURCES ${zv_kwt_edit_sources} LAYERS ${zv_kwt_edit_layers} LIBS ${zv_kwt_edit_libs})
zv_uses_desktop_input(kwt_edit_test)

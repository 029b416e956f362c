# The edit field's text model and the combo box's display order are pure and
# run natively too; the widgets join the same program in the Windows builds.
set(zv_kwt_edit_sources edit_core_test.cpp display_order_test.cpp drop_list_geometry_test.cpp)
set(zv_kwt_edit_layers foundation kwtpure)
zv_test(NAME kwt_edit_test PURE SOURCES ${zv_kwt_edit_sources} LAYERS ${zv_kwt_edit_layers})
if(ZV_SANITIZE AND TARGET kwt_edit_test)
    target_compile_options(kwt_edit_test PRIVATE -fno-sanitize=vptr)
endif()

# The widgets: their arithmetic runs natively too; drawing, input and the
# images from the resource script join the same program in the Windows builds.
set(zv_kwt_widget_sources scroll_geometry_test.cpp static_selection_test.cpp bar_scales_test.cpp)
set(zv_kwt_widget_layers foundation kwtpure)
set(zv_kwt_widget_libs "")
if(ZV_WINDOWS)
    list(APPEND zv_kwt_widget_sources resource_images_test.cpp display_widgets_test.cpp scroll_bar_test.cpp
        check_box_test.cpp small_widgets_test.cpp showcase_test.cpp tooltip_test.cpp)
    list(APPEND zv_kwt_widget_layers kwt)
    set(zv_kwt_widget_libs zv_support_gui)
endif()
zv_test(NAME kwt_widget_test UNITY PURE SOURCES ${zv_kwt_widget_sources} LAYERS ${zv_kwt_widget_layers}
    LIBS ${zv_kwt_widget_libs})
zv_uses_desktop_input(kwt_widget_test)

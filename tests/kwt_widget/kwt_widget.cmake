# The widgets: their arithmetic runs natively too; drawing, input and the
# images from the resource script join the same program in the Windows builds.
set(zv_kwt_widget_sources "")
set(zv_kwt_widget_layers foundation kwtpure)
if(ZV_WINDOWS)
    list(APPEND zv_kwt_widget_sources resource_images_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/dib_canvas.cpp)
    list(APPEND zv_kwt_widget_layers kwt)
    zv_test(NAME kwt_widget_test SOURCES ${zv_kwt_widget_sources} LAYERS ${zv_kwt_widget_layers})
endif()

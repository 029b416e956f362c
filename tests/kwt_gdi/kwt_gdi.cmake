# The zoom steps are pure and run natively too; drawing, fonts and icon
# sheets join the same program in the Windows builds.
set(zv_kwt_gdi_sources dpi_step_test.cpp)
set(zv_kwt_gdi_layers foundation kwtpure)
if(ZV_WINDOWS)
    list(APPEND zv_kwt_gdi_sources dc_test.cpp icon_sheet_test.cpp dpi_window_test.cpp)
    list(APPEND zv_kwt_gdi_layers kwt)
    set(zv_kwt_gdi_libs zv_support_gui)
endif()
zv_test(NAME kwt_gdi_test UNITY PURE SOURCES ${zv_kwt_gdi_sources} LAYERS ${zv_kwt_gdi_layers} LIBS ${zv_kwt_gdi_libs})

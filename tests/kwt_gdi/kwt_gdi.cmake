# The zoom steps are pure and run natively too; drawing, fonts and icon
# sheets join the same program in the Windows builds.
set(zv_kwt_gdi_sources dpi_step_test.cpp)
set(zv_kwt_gdi_layers foundation kwtpure)
if(ZV_WINDOWS)
    list(APPEND zv_kwt_gdi_sources dc_test.cpp icon_sheet_test.cpp dpi_window_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/dib_canvas.cpp)
    list(APPEND zv_kwt_gdi_layers kwt)
endif()
zv_test(NAME kwt_gdi_test PURE SOURCES ${zv_kwt_gdi_sources} LAYERS ${zv_kwt_gdi_layers})
if(TARGET kwt_gdi_test AND ZV_SANITIZE)
    # The library classes carry no type information for the vptr check.
    target_compile_options(kwt_gdi_test PRIVATE -fno-sanitize=vptr)
endif()

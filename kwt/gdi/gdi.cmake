zv_add_sources(kwtpure dpi_step.cpp)
zv_add_sources(kwt WINDOWS brush.cpp pen.cpp bitmap.cpp icon.cpp cursor.cpp icon_from_bitmap.cpp
    dc.cpp dc_kinds.cpp font.cpp dpi.cpp icon_sheet.cpp paint_buffer.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    dpi.cpp # mainWindow
)

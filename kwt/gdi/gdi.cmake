zv_add_sources(kwtpure dpi_step.cpp)
zv_add_sources(kwt WINDOWS brush.cpp pen.cpp bitmap.cpp icon.cpp cursor.cpp icon_from_bitmap.cpp
    dc.cpp dc_kinds.cpp font.cpp dpi.cpp icon_sheet.cpp)

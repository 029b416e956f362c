zv_add_sources(kwtpure frame_placement.cpp resize_zone.cpp)
zv_add_sources(kwt WINDOWS mdi_pane.cpp mdi_workspace.cpp)

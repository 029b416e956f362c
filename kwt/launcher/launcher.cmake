zv_add_sources(kwtpure launcher_group.cpp launcher_layout.cpp launcher_cascade.cpp)
zv_add_sources(kwt WINDOWS launcher.cpp launcher_window.cpp)

zv_add_sources(kwtpure tab_strip.cpp)
zv_add_sources(kwt WINDOWS
    one_tab_pane.cpp
    tab_list.cpp
    tabbed_pane.cpp)

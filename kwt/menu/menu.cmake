zv_add_sources(kwt WINDOWS
    menu.cpp
    toolbar.cpp
    toolbar_button.cpp
    toolbar_event.cpp)
zv_add_sources(kwtpure toolbar_layout.cpp)

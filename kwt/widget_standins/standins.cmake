zv_add_sources(kwt WINDOWS
    label.cpp
    scroll_bar.cpp
    text_edit.cpp
    tooltip.cpp)

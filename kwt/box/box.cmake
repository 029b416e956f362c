zv_add_sources(kwtpure line_ends.cpp)
zv_add_sources(kwt WINDOWS
    big_box.cpp
    box_text.cpp
    box_window.cpp
    simple_box.cpp)

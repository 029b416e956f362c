zv_add_sources(kwt WINDOWS scroll_bar.cpp)

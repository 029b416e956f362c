zv_add_sources(kwt WINDOWS
    text_edit.cpp)

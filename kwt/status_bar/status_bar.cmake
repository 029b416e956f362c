zv_add_sources(kwtpure status_fields.cpp)
zv_add_sources(kwt WINDOWS
    status_bar.cpp
    status_text.cpp)

zv_add_sources(kwt WINDOWS
    launcher.cpp)

# The window manager: its placement arithmetic and the byte forms of its
# settings are pure and build natively too.
zv_add_sources(kwtpure
    window_placement.cpp
    window_state_values.cpp)
zv_add_sources(kwt WINDOWS
    window_manager.cpp)

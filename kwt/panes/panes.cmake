zv_add_sources(kwtpure
    balanced_layout.cpp
    deck_layout.cpp
    flow_layout.cpp
    grid_layout.cpp
    grid_row_layout.cpp
    stack_layout.cpp
    surrounded_layout.cpp)

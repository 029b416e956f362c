zv_add_sources(kwt WINDOWS
    balanced_pane.cpp
    deck_pane.cpp
    field_pane.cpp
    flow_pane.cpp
    grid_pane.cpp
    grid_row.cpp
    stack_pane.cpp
    surrounded_pane.cpp
    window_items.cpp)

zv_add_sources(api
    object_window_hooks.cpp
    pane_commands.cpp
    reorder_plan.cpp
    tabbed_settings.cpp)

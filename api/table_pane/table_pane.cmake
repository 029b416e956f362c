zv_add_sources(api
    pane_commands.cpp
    reorder_plan.cpp
    tabbed_settings.cpp)

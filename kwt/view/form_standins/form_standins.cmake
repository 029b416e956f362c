# Stand-ins of what the descriptor engine gives the views: the action step.
# They build in the views layer until their owner replaces them behind the
# same names. The error box is the application's showError.
zv_add_sources(views action_views.cpp)

# Stand-ins of what the object layer and the descriptor engine give the
# views: placement in a form, conditions and the action step. They build
# in the views layer until their owners replace them behind the same
# names. The error box is the application's showError.
zv_add_sources(views action_views.cpp)
zv_add_sources(views WINDOWS add_view_to_pane.cpp view_condition.cpp)

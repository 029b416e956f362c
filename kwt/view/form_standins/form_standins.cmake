# Stand-ins of what the object layer gives the views: placement in a form
# and conditions. They build in the views layer until the object layer
# replaces them behind the same names. The error box is the application's
# showError.
zv_add_sources(views WINDOWS add_view_to_pane.cpp view_condition.cpp)

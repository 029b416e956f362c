# The dashboard strip of the main window: its window-free layout, drop and
# settings rules, and the windows of the strip and its applets.
zv_add_sources(api dashboard_layout.cpp dashboard_settings.cpp)
zv_add_sources(api WINDOWS dashboard.cpp applet_window.cpp monitor_applet.cpp)

# Compiled alone (cmake/program_units.cmake): through their headers they
# include the system's shell or OLE headers, whose interfaces IFont and
# IObjectProvider are named as the toolkit's.
zv_program_alone(dashboard.cpp)

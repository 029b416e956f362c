# The dashboard strip of the main window: its window-free layout, drop and
# settings rules, and the windows of the strip and its applets.
zv_add_sources(api dashboard_layout.cpp dashboard_settings.cpp)
zv_add_sources(api WINDOWS dashboard.cpp applet_window.cpp monitor_applet.cpp)

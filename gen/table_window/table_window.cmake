# The table pane and table window over the pane's window-free rules
# (api/table_pane).
zv_add_sources(gen WINDOWS table_pane.cpp embedded_table.cpp object_table_window.cpp status_field_watcher.cpp value_filter.cpp)

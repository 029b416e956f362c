# The table window of a service in a workspace against the device's tables
# in the test's own process (Windows trees).
zv_test(NAME object_table_window_test
    SOURCES table_window_test.cpp ../peer/descriptor_text.cpp
    LAYERS gen
    LIBS zv_support_object_maps zv_support_gui)
# Its keys go to the table that holds the focus.
zv_uses_desktop_input(object_table_window_test)

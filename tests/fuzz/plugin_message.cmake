zv_fuzz(NAME plugin_message_fuzz SOURCES plugin_message_fuzz.cpp LIBS zv_plugin_common)

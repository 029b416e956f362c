# The older recording stand-in host, natively with its own test (wavor2's
# DLL is loaded into the 32-bit build of it).
zv_test(NAME plugin_host_older_test UNITY PURE
    SOURCES standin_older_test.cpp standin_older.cpp standin_packer.cpp standin_interface.cpp standin_columns.cpp standin_enums.cpp standin_convertors.cpp standin_windows.cpp standin_panes.cpp standin_object_window.cpp standin_actions.cpp
    LAYERS foundation LIBS zv_plugin_older)

# The 32-bit tree: the older stand-in as quenlib.dll of the older
# generation.
zv_plugin_dll(NAME zv_quenlib_older GENERATION older HOST_LIBRARY OUTPUT_NAME quenlib
    SOURCES standin_older.cpp standin_packer.cpp standin_interface.cpp standin_columns.cpp standin_enums.cpp standin_convertors.cpp standin_windows.cpp standin_panes.cpp standin_object_window.cpp standin_actions.cpp)

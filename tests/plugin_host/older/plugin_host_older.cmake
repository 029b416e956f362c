# The older recording stand-in host, natively with its own test (wavor2's
# DLL is loaded into the 32-bit build of it).
set(ZV_STANDIN_OLDER_SOURCES standin_older.cpp standin_packer.cpp standin_interface.cpp standin_columns.cpp standin_enums.cpp standin_convertors.cpp standin_windows.cpp standin_panes.cpp standin_object_window.cpp standin_actions.cpp)

# The stand-in as test code, built once per tree for the test programs that
# run it in their own process (here and wavor2's); the DLL below and the
# 32-bit benchmark compile it with their own flags.
if(NOT ZV_FUZZ)
    zv_support(NAME zv_support_standin_older
        SOURCES ${ZV_STANDIN_OLDER_SOURCES}
        LAYERS foundation LIBS zv_plugin_older)
endif()
if(TARGET zv_support_standin_older)
    zv_test_code_options(zv_support_standin_older)
endif()

zv_test(NAME plugin_host_older_test UNITY PURE
    SOURCES standin_older_test.cpp
    LAYERS foundation LIBS zv_support_standin_older)

# The 32-bit tree: the older stand-in as quenlib.dll of the older
# generation.
zv_plugin_dll(NAME zv_quenlib_older GENERATION older HOST_LIBRARY OUTPUT_NAME quenlib
    SOURCES ${ZV_STANDIN_OLDER_SOURCES})

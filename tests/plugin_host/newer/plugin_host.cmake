# The recording stand-in host linked natively with the probe plug-in's
# sources (the 32-bit DLL build of both is the harness's business).
zv_test(NAME plugin_host_test PURE
    SOURCES plugin_host_test.cpp standin_host.cpp probe_plugin.cpp
    LAYERS foundation LIBS zv_plugin_common)

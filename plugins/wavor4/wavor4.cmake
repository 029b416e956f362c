# The newer wireless plug-in, a 32-bit DLL loaded by the host library. Its
# sources other than the library entry also build natively into the
# stand-in host's test program (tests/plugin_host).
set(ZV_WAVOR4_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/alignment_types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plugin_constructor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scan_types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sniffer_types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snooper_types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_services.cpp
    CACHE INTERNAL "wavor4's sources without its library entry")

zv_plugin_dll(NAME zv_wavor4 GENERATION newer HOST zv_quenlib_newer OUTPUT_NAME wavor4
    SOURCES ${ZV_WAVOR4_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/dll_entry.cpp
    DEFINITIONS ZV_PLUGIN_EXPORTS_WAVOR4_INLINES)

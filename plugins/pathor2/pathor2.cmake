# The routing plug-in, a 32-bit DLL loaded by the host library. Its sources
# other than the library entry also build natively into the stand-in host's
# test program (tests/plugin_host).
set(ZV_PATHOR2_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bgp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/conventions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/date_time_or_name_slot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ospf.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plugin_constructor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/route_filters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ztq.cpp
    CACHE INTERNAL "pathor2's sources without its library entry")

zv_plugin_dll(NAME zv_pathor2 GENERATION newer HOST zv_quenlib_newer OUTPUT_NAME pathor2
    SOURCES ${ZV_PATHOR2_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/dll_entry.cpp
    DEFINITIONS ZV_PLUGIN_EXPORTS_PATHOR2_INLINES)

# Its icons, by number, in its own resources.
if(ZV_WINDOWS AND CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT ZV_BENCH AND NOT ZV_FUZZ)
    enable_language(RC)
    zv_plugin_icons(TARGET zv_pathor2 ICONS ${CMAKE_CURRENT_LIST_DIR}/icons RC ${CMAKE_CURRENT_LIST_DIR}/pathor2.rc)
endif()

# The virtual-machine plug-in, a 32-bit DLL loaded by the host library. Its
# sources other than the library entry also build natively into the
# stand-in host's test program (tests/plugin_host).
set(ZV_HYVO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/hyvo_types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/random_mac.cpp
    CACHE INTERNAL "hyvo's sources without its library entry")

zv_plugin_dll(NAME zv_hyvo GENERATION newer HOST zv_quenlib_newer OUTPUT_NAME hyvo
    SOURCES ${ZV_HYVO_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/dll_entry.cpp)
# hyvo exports no member of the host interface: without an export of its
# own the linker would export every symbol.
if(TARGET zv_hyvo)
    target_link_options(zv_hyvo PRIVATE -Wl,--exclude-all-symbols)
endif()

# Its icons, by number, in its own resources.
if(ZV_WINDOWS AND CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT ZV_BENCH AND NOT ZV_FUZZ)
    enable_language(RC)
    zv_plugin_icons(TARGET zv_hyvo ICONS ${CMAKE_CURRENT_LIST_DIR}/icons RC ${CMAKE_CURRENT_LIST_DIR}/hyvo.rc)
endif()

# The newer wireless plug-in, a 32-bit DLL loaded by the host library. Its
# sources other than the library entry also build natively into the
# stand-in host's test program (tests/plugin_host).
set(ZV_WAVOR4_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/access_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/alignment_types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/band_frequency_enum.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_band_enum.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_facts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_info.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_slot_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_slots.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chain_enum.cpp
    ${CMAKE_CURRENT_LIST_DIR}/condition_rows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/condition_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/connect_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/enum_listeners.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mode_toggle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/packets_producer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plugin_constructor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/power_rows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/power_tables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/registration_actions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/registration_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scan_list_convertor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scan_types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/security_profiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sniffer_buttons.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slot_rows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slot_runs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sniffer_types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snooper_types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/strength_list_slot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tandrel_dual.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_producers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_services.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_device.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_run.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scan_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/alignment_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frequency_usage_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snooper_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tx_power_field.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tx_power_pairs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/virtual_ap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wds_interface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wds_slots.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wireless_assertion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wireless_interfaces.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wireless_names.cpp
    CACHE INTERNAL "wavor4's sources without its library entry")

# The icons (groups 300-307 and 310-313, 16x16, 16 colours) are drawn from
# their text-art sources into the tree and compiled into the DLL.
set(zv_wavor4_resources "")
if(ZV_WINDOWS AND CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT ZV_BENCH AND NOT ZV_FUZZ)
    enable_language(RC)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    file(GLOB zv_wavor4_icon_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/icons/*.txt)
    set(zv_wavor4_icon_dir ${CMAKE_BINARY_DIR}/plugins/wavor4-icons)
    set(zv_wavor4_icons "")
    foreach(source ${zv_wavor4_icon_sources})
        get_filename_component(name ${source} NAME_WE)
        list(APPEND zv_wavor4_icons ${zv_wavor4_icon_dir}/${name}.ico)
    endforeach()
    add_custom_command(OUTPUT ${zv_wavor4_icons}
        COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/icons/draw_icons.py ${zv_wavor4_icon_dir}
            ${zv_wavor4_icon_sources}
        DEPENDS ${CMAKE_CURRENT_LIST_DIR}/icons/draw_icons.py ${zv_wavor4_icon_sources}
        COMMENT "Drawing wavor4's icons")
    set(zv_wavor4_resources ${CMAKE_CURRENT_LIST_DIR}/wavor4.rc)
    set_source_files_properties(${zv_wavor4_resources} PROPERTIES OBJECT_DEPENDS "${zv_wavor4_icons}")
endif()

zv_plugin_dll(NAME zv_wavor4 GENERATION newer HOST zv_quenlib_newer OUTPUT_NAME wavor4
    SOURCES ${ZV_WAVOR4_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/dll_entry.cpp ${zv_wavor4_resources}
    DEFINITIONS ZV_PLUGIN_EXPORTS_WAVOR4_INLINES)
if(TARGET zv_wavor4)
    target_include_directories(zv_wavor4 PRIVATE ${zv_wavor4_icon_dir})
endif()

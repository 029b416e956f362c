# wavor2, the older wireless plug-in: a 32-bit DLL of the older generation
# that loads into the older stand-in host (zorvel.exe loads no plug-ins).
# Its sources but the library entry also build natively, in namespace
# plugin_older, for tests that link them with the stand-in.
set(ZV_WAVOR2_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/access_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/access_rules_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/aironet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/aironet_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/alignment_settings_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/band_enum.cpp
    ${CMAKE_CURRENT_LIST_DIR}/channel_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/band_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_frequencies.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/band_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frequency_enum.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_fields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/module.cpp
    ${CMAKE_CURRENT_LIST_DIR}/network_change.cpp
    ${CMAKE_CURRENT_LIST_DIR}/packets_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plugin_constructor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rate_columns.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rate_rows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rate_tab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rate_table_field.cpp
    ${CMAKE_CURRENT_LIST_DIR}/registration_entry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/registration_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/row_flags.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scan_list_convertor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scan_result.cpp
    ${CMAKE_CURRENT_LIST_DIR}/security_profile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/security_profile_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_records.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sniffed_packets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sniffer_records.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sniffer_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snooper_run.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snooper_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/station_actions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snooper_records.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snooper_row_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/table_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tandrel_dual.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tandrel_dual_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_producers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_rows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_run.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/virtual_ap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/virtual_ap_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wavelan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wavelan_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wds_interface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wds_interface_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wep_key_convertor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_conditions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wireless_assertion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wireless_card_records.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wireless_icons.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wireless_interface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wireless_interface_base.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wireless_service.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wireless_tables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wlan_provider.cpp
    CACHE INTERNAL "wavor2's sources but its library entry")

zv_plugin_dll(NAME zv_wavor2 GENERATION older HOST zv_quenlib_older OUTPUT_NAME wavor2
    SOURCES ${ZV_WAVOR2_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/plugin_entry.cpp
    DEFINITIONS ZV_PLUGIN_EXPORTS_WAVOR2_INLINES)

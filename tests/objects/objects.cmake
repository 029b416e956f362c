# In the Windows builds the slots' real views are placed on a board.
set(zv_object_core_sources field_packer_test.cpp kept_packers_test.cpp slots_left_to_set_test.cpp packer_object_test.cpp
    test_type.cpp
    slot_core_test.cpp
    condition_packer_test.cpp predicate_test.cpp ctype_test.cpp service_test.cpp value_slots_test.cpp
    cmap_test.cpp cmap_device_test.cpp run_kinds_test.cpp
    slot_factory_test.cpp slot_builders_test.cpp status_display_test.cpp graph_samples_test.cpp
    status_slot_test.cpp object_slot_test.cpp table_slot_test.cpp condition_group_test.cpp second_place_slots_test.cpp
    command_slots_test.cpp switch_group_test.cpp layout_slots_test.cpp session_lists_test.cpp)
set(zv_object_core_libs zv_support_object_maps zv_support_descriptor_text)
if(ZV_WINDOWS)
    list(APPEND zv_object_core_libs zv_support_gui)
    # The object form window on rows of the in-process device.
    # The run kinds' windows as the launcher opens them.
    list(APPEND zv_object_core_sources form_window_test.cpp run_window_test.cpp dashboard_window_test.cpp)
endif()
# Under the emulated 32-bit road a death test's child process now and then
# hangs the program until its time-out; the other trees run them.
zv_test(NAME object_core_test UNITY PURE
    SOURCES ${zv_object_core_sources}
    LAYERS foundation api gen
    LIBS ${zv_object_core_libs}
    WIN32_EXCLUDE GenericPacker.AddingThroughThePackerInterfaceEndsTheProgram
        FieldFactories.MembersOfTheWrongSizeStopTheProgram ObjectBase.TypeWithoutOwnerIsAnAssertion)
if(TARGET object_core_test)
    # The test slots derive from program classes, which are built without
    # type information; that file is built the same way (zv_test already
    # leaves out the vptr check that would need it).
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/test_type.cpp PROPERTIES COMPILE_OPTIONS -fno-rtti
        SKIP_PRECOMPILE_HEADERS ON)
endif()
# The object form tests type into a focused field of the form.
zv_uses_desktop_input(object_core_test)

# Object maps against the in-process device: the device peer's table code
# answers the requests of the real handler and looper.
# The map fixture on the in-process device, shared by both programs below.
zv_support(NAME zv_support_object_maps GTEST
    SOURCES map_fixture.cpp in_process_device.cpp
    LAYERS foundation api
    LIBS zv_support_net zv_support_peer)

zv_test(NAME object_map_test UNITY PURE
    SOURCES object_map_test.cpp table_data_test.cpp table_pane_rules_test.cpp form_rules_test.cpp run_cores_test.cpp
        dashboard_core_test.cpp ../peer/path_replies_test.cpp
    LAYERS foundation api
    LIBS zv_support_object_maps)

# Object maps and holders against the device peer over TCP with the secure
# login (Windows trees).
zv_test(NAME object_map_peer
    SOURCES object_map_peer_test.cpp
    LAYERS net api
    LIBS zv_support_object_maps zv_support_peer_session)
set_property(GLOBAL APPEND PROPERTY ZV_PEER_TESTS object_map_peer)

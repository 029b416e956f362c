zv_test(NAME messages_test UNITY PURE
    SOURCES message_test.cpp message_wire_test.cpp member_test.cpp member_id_test.cpp message_dump_test.cpp message_plugin_cases_test.cpp
    LAYERS foundation)

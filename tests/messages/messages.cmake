zv_test(NAME messages_test PURE
    SOURCES message_test.cpp message_wire_test.cpp member_test.cpp member_id_test.cpp message_dump_test.cpp
    LAYERS foundation)
# Streams and messages come from libraries built without run-time type
# information, which UBSan's vptr check cannot see into.
if(ZV_SANITIZE AND TARGET messages_test)
    target_compile_options(messages_test PRIVATE -fno-sanitize=vptr)
endif()

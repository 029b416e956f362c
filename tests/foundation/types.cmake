# Ordered maps, geometry, listeners and address values: one program, so that
# each Wine run starts one process for all of them.
zv_test(NAME foundation_types_test PURE
    SOURCES tree_test.cpp maps_test.cpp geometry_test.cpp event_test.cpp address_test.cpp
    LAYERS foundation)
# The objects under test come from libraries built without run-time type
# information, which UBSan's vptr check cannot see into.
if(ZV_SANITIZE AND TARGET foundation_types_test)
    target_compile_options(foundation_types_test PRIVATE -fno-sanitize=vptr)
endif()

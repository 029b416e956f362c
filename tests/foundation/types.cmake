# Ordered maps, geometry, listeners and address values: one program, so that
# each Wine run starts one process for all of them.
zv_test(NAME foundation_types_test UNITY PURE
    SOURCES tree_test.cpp maps_test.cpp geometry_test.cpp event_test.cpp address_test.cpp
    LAYERS foundation
    # A death test starts a second process; the tree's stop is width-neutral.
    WIN32_EXCLUDE TreeDeathTest.*)

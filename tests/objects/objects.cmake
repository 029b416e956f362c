zv_test(NAME object_core_test PURE
    SOURCES field_packer_test.cpp packer_object_test.cpp
    LAYERS foundation api)

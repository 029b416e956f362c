zv_test(NAME mac_link PURE
    SOURCES mac_datagram_test.cpp mac_link_test.cpp
    LAYERS netpure)
if(ZV_SANITIZE AND TARGET mac_link)
    # The library classes carry no type information for the vptr check.
    target_compile_options(mac_link PRIVATE -fno-sanitize=vptr)
endif()

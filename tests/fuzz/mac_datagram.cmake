zv_fuzz(NAME mac_datagram_fuzz SOURCES mac_datagram_fuzz.cpp LAYERS foundation netpure)
if(ZV_FUZZ)
    # The library classes carry no type information for the vptr check.
    target_compile_options(mac_datagram_fuzz PRIVATE -fno-sanitize=vptr)
endif()

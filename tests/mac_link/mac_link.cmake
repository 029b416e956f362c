zv_test(NAME mac_link UNITY PURE
    SOURCES mac_datagram_test.cpp mac_link_test.cpp
    LAYERS netpure)

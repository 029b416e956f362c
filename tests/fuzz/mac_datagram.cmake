zv_fuzz(NAME mac_datagram_fuzz SOURCES mac_datagram_fuzz.cpp LAYERS foundation netpure)

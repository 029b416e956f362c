zv_add_sources(netpure
    mac_adapter.cpp
    mac_datagram.cpp
    mac_link.cpp)
zv_add_sources(net WINDOWS mac_connection.cpp)

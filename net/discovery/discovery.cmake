zv_add_sources(netpure
    discovery_reply.cpp
    discovery_service.cpp
    neighbour.cpp)
zv_add_sources(net WINDOWS discovery.cpp)

zv_add_sources(netpure
    handler.cpp
    looper.cpp
    message_event.cpp
    route.cpp
    routing_host.cpp)
zv_add_sources(net WINDOWS system_routing_host.cpp)

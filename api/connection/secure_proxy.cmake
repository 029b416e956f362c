zv_add_sources(netpure
    connect_event.cpp
    proxy.cpp)
zv_add_sources(net WINDOWS
    proxy_factory.cpp)

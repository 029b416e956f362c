zv_add_sources(net WINDOWS
    address_resolver.cpp
    connection.cpp
    current_connection.cpp
    lingering_close.cpp
    tcp_connection.cpp)

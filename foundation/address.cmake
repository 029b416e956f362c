zv_add_sources(foundation mac_address.cpp ip4_address.cpp ip6_address.cpp)

zv_add_sources(foundation mac_address.cpp mac_text.cpp ip4_address.cpp ip6_address.cpp)

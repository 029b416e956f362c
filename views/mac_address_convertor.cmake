# The MAC transport, below this layer, creates MAC convertors itself, so this
# convertor is built into the lowest layer.
zv_add_sources(foundation mac_address_convertor.cpp)

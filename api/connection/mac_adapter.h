#pragma once
// A local network adapter as the layer-2 transport uses it: its station
// address and the directed broadcast address of its first IPv4 prefix.
#include <stdint.h>

#include "foundation/mac_address.h"

struct MacAdapter {
    MacAddress mac;
    uint32_t broadcast; // IPv4, network byte order
};

// The directed broadcast of a prefix (both addresses in network byte order);
// lengths over 32 count as 32.
uint32_t directedBroadcast(uint32_t prefixAddress, uint32_t prefixLength);

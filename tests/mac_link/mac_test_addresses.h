#pragma once
// Addresses as the layer-2 tests write them: a MAC from its 48 bits, an IPv4
// address from its four bytes in network order.
#include <stdint.h>

#include "foundation/mac_address.h"

inline MacAddress mac(uint64_t v) { return MacAddress::fromU64(v); }

inline uint32_t ip(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    uint32_t out;
    unsigned char* p = reinterpret_cast<unsigned char*>(&out);
    p[0] = a;
    p[1] = b;
    p[2] = c;
    p[3] = d;
    return out;
}

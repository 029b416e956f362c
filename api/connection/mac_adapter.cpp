/*
 * Computes the address that reaches every host of an IPv4 prefix by setting all its host bits.
 */
#include "api/connection/mac_adapter.h"

uint32_t directedBroadcast(uint32_t prefixAddress, uint32_t prefixLength)
{
    // Shifting by 32 or more is undefined, so those lengths get mask 0 and the address returns
    // unchanged. Length 24 gives 0x000000FF, making the last byte 255.
    uint32_t hostMask = prefixLength >= 32 ? 0 : prefixLength == 0 ? 0xFFFFFFFFu : 0xFFFFFFFFu >> prefixLength;
    // The mask is built in host order; the address stays in network order.
    const unsigned char* a = reinterpret_cast<const unsigned char*>(&prefixAddress);
    uint32_t host = (static_cast<uint32_t>(a[0]) << 24) | (static_cast<uint32_t>(a[1]) << 16) |
                    (static_cast<uint32_t>(a[2]) << 8) | a[3];
    host |= hostMask;
    uint32_t out;
    unsigned char* b = reinterpret_cast<unsigned char*>(&out);
    b[0] = static_cast<unsigned char>(host >> 24);
    b[1] = static_cast<unsigned char>(host >> 16);
    b[2] = static_cast<unsigned char>(host >> 8);
    b[3] = static_cast<unsigned char>(host);
    return out;
}

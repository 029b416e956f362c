/*
 * Splits a datagram into typed elements without copying: the reply points into the caller's
 * buffer, which must outlive it.
 */
#include "net/discovery/discovery_reply.h"

#include <string.h>

namespace {

uint32_t be16(const unsigned char* p) { return (static_cast<uint32_t>(p[0]) << 8) | p[1]; }

} // namespace

bool parseDiscoveryReply(const unsigned char* data, uint32_t size, DiscoveryReply& reply)
{
    memset(&reply, 0, sizeof reply);
    if (size < 4)
        return false;
    uint32_t pos = 4;
    while (pos < size) {
        if (size - pos < 4)
            return false;
        uint32_t type = be16(data + pos);
        uint32_t length = be16(data + pos + 2);
        pos += 4;
        // Comparing with the remainder cannot wrap, since pos never exceeds size. On failure,
        // elements read earlier stay in reply.
        if (length > size - pos)
            return false;
        if (type < DISCOVERY_TYPES) {
            DiscoveryElement& e = reply.elements[type];
            e.present = true;
            e.data = data + pos;
            e.length = length;
        }
        pos += length;
    }
    return true;
}

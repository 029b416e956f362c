/*
 * Turns one parsed discovery answer and its source into a neighbour message, and finds the
 * matching object among those already held. A neighbour is identified by MAC and source address
 * together, so a device heard over both IPv4 and IPv6 makes two objects. The search reads both
 * fields from a built message, so building comes first.
 */
#include "net/discovery/neighbour.h"

#include <string.h>

#include "net/crypto/endian.h"

namespace {

string text(const DiscoveryElement& e)
{
    return e.present ? string(reinterpret_cast<const char*>(e.data), e.length) : string();
}

} // namespace

NeighbourSource ipv4Source(const unsigned char address[4])
{
    NeighbourSource s;
    memset(&s, 0, sizeof s);
    // After ten zero bytes, FF FF marks the mapped form and the address fills bytes 12 to 15;
    // scope and ipv6 keep their zeros.
    s.address.bytes[10] = 0xFF;
    s.address.bytes[11] = 0xFF;
    memcpy(s.address.bytes + 12, address, 4);
    return s;
}

bool buildNeighbour(const DiscoveryReply& reply, const NeighbourSource& source, nv::message& neighbour)
{
    const DiscoveryElement& mac = reply.elements[DISCOVERY_MAC];
    if (!mac.present || mac.length != 6)
        return false;
    neighbour = nv::message();
    neighbour.setRaw(NEIGHBOUR_MAC, nv::byte_vector(mac.data, mac.data + 6));
    neighbour.setAddr6(NEIGHBOUR_ADDRESS, source.address);
    neighbour.setString(NEIGHBOUR_IDENTITY, text(reply.elements[DISCOVERY_IDENTITY]));
    neighbour.setString(NEIGHBOUR_VERSION, text(reply.elements[DISCOVERY_VERSION]));
    neighbour.setString(NEIGHBOUR_BOARD, text(reply.elements[DISCOVERY_BOARD]));
    neighbour.setBool(NEIGHBOUR_PRESENCE, reply.elements[DISCOVERY_PRESENCE].present);
    neighbour.setU32(NEIGHBOUR_INTERFACE, source.ipv6 ? source.scope : 0);
    neighbour.setU32(NEIGHBOUR_TYPE, source.ipv6 ? 1 : 0);
    // Without a 4-byte element the uptime field stays absent rather than 0; bytes 10 0E 00 00 read
    // as 3600.
    const DiscoveryElement& up = reply.elements[DISCOVERY_UPTIME];
    // The one little-endian number of the answer.
    if (up.present && up.length == 4)
        neighbour.setU32(NEIGHBOUR_UPTIME, load32le(up.data));
    return true;
}

uint32_t findNeighbour(const U32MessageMap& objects, const nv::message& neighbour)
{
    const nv::byte_vector& mac = neighbour.rawValue(NEIGHBOUR_MAC);
    nv::addr6 address = neighbour.getAddr6(NEIGHBOUR_ADDRESS);
    for (U32MessageMap::iterator i = objects.begin(); i != objects.end(); ++i)
        if (i->value.rawValue(NEIGHBOUR_MAC) == mac && i->value.getAddr6(NEIGHBOUR_ADDRESS) == address)
            return i->key;
    return 0;
}

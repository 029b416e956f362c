// Discovery answers come from anyone on the segment: parse them and build the
// neighbour object, and check that every element lies inside the datagram.
#include <stdint.h>
#include <stdlib.h>

#include "net/discovery/neighbour.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1024)
        size = 1024;
    DiscoveryReply reply;
    if (!parseDiscoveryReply(data, static_cast<uint32_t>(size), reply))
        return 0;
    for (const DiscoveryElement& e : reply.elements)
        if (e.present && (e.data < data || e.data + e.length > data + size))
            abort();
    const unsigned char source[4] = {192, 168, 88, 1};
    nv::message neighbour;
    if (buildNeighbour(reply, ipv4Source(source), neighbour)) {
        nv::message back(neighbour.flatten());
        if (!back.equals(neighbour))
            abort();
    }
    return 0;
}

/*
 * Checks a fixed list of flows against the protocol, VLAN and address filters of a request and
 * turns each flow that passes into a result message. A filter field missing from the request reads
 * as 0 or false, which switches that filter off, so an empty request gets all the flows.
 */
#include "tests/peer/lantern_flows.h"

#include <string>

#include "foundation/message_fields.h"

namespace peer {

namespace {

struct Flow {
    uint32_t protocol;
    uint8_t src[4];
    uint8_t dst[4];
    uint32_t vlan;
};

const Flow FLOWS[] = {
    {6, {10, 0, 0, 1}, {10, 1, 1, 1}, 0}, {17, {10, 0, 0, 2}, {10, 1, 1, 1}, 5}, {6, {10, 0, 0, 1}, {10, 2, 2, 2}, 5},
    {1, {10, 0, 0, 3}, {10, 1, 1, 1}, 0}, {17, {10, 0, 0, 2}, {10, 2, 2, 2}, 7}, {6, {10, 0, 0, 3}, {10, 2, 2, 2}, 0},
};

// As the address travels: the first octet in the low byte.
uint32_t wire(const uint8_t a[4])
{
    return a[0] | static_cast<uint32_t>(a[1]) << 8 | static_cast<uint32_t>(a[2]) << 16 |
           static_cast<uint32_t>(a[3]) << 24;
}

std::string text(const uint8_t a[4])
{
    return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." + std::to_string(a[3]);
}

bool inNetwork(const nv::message& request, uint32_t addressField, uint32_t maskField, const uint8_t a[4])
{
    const uint32_t mask = request.getU32(nv::FIELD_U32 | maskField, 0);
    return (wire(a) & mask) == (request.getU32(nv::FIELD_U32 | addressField, 0) & mask);
}

bool passes(const nv::message& request, const Flow& f)
{
    const uint32_t protocol = request.getU32(nv::FIELD_U32 | LANTERN_PROTOCOL, 0);
    if (protocol != 0 && protocol != f.protocol)
        return false;
    // With the switch on, VLAN 0 is a filter like the others and keeps only the flows whose vlan
    // is 0.
    if (request.getBool(nv::FIELD_BOOL | LANTERN_VLAN_SWITCH, false) &&
        request.getU32(nv::FIELD_U32 | LANTERN_VLAN, 0) != f.vlan)
        return false;
    return inNetwork(request, LANTERN_SRC, LANTERN_SRC_MASK, f.src) &&
           inNetwork(request, LANTERN_DST, LANTERN_DST_MASK, f.dst);
}

} // namespace

std::vector<nv::message> lanternResults(const nv::message& request)
{
    std::vector<nv::message> out;
    for (const Flow& f : FLOWS) {
        if (!passes(request, f))
            continue;
        nv::message m;
        m.setU32(nv::FIELD_U32 | STD_ID, static_cast<uint32_t>(out.size() + 1));
        m.setU32(nv::FIELD_U32 | LANTERN_RESULT_PROTOCOL, f.protocol);
        m.setString(nv::FIELD_STRING | LANTERN_RESULT_SRC, string(text(f.src).c_str()));
        m.setString(nv::FIELD_STRING | LANTERN_RESULT_DST, string(text(f.dst).c_str()));
        m.setU32(nv::FIELD_U32 | LANTERN_RESULT_VLAN, f.vlan);
        // The count comes from the flow's place in FLOWS, not from the result's id, so filtering
        // does not change it: protocol 17 gives ids 1 and 2 with 200 and 500 packets.
        m.setU32(nv::FIELD_U32 | LANTERN_RESULT_PACKETS, 100 * static_cast<uint32_t>(&f - FLOWS + 1));
        out.push_back(m);
    }
    return out;
}

} // namespace peer

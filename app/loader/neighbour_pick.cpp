/*
 * Turns a picked neighbour row into the text for the address field and a note taken from the
 * identity. A row of the discovery gives a URL, an IP address or a MAC address, tried in that
 * order; a row from an agent gives its MAC address. The functions keep no state.
 */
#include "app/loader/neighbour_pick.h"

#include <stdio.h>

#include "foundation/ip6_address.h"
#include "foundation/mac_address.h"
#include "net/discovery/neighbour.h"

namespace {

string macText(const nv::message& row, uint32_t key)
{
    return MacAddress(row.getRaw(key, nv::byte_vector())).toString();
}

} // namespace

NeighbourPick pickNeighbour(const nv::message& row, bool firstColumn)
{
    NeighbourPick pick;
    pick.note = row.getString(NEIGHBOUR_IDENTITY, string());
    Ip6Address ip;
    const nv::addr6 bytes = row.getAddr6(NEIGHBOUR_ADDRESS);
    memcpy(ip.bytes, bytes.bytes, sizeof ip.bytes);
    // An address that is absent or all zeros cannot be connected to, so such a row falls through
    // to the MAC address.
    const bool usable = row.hasField(NEIGHBOUR_ADDRESS) && !ip.isUnspecified();
    // Tested before the column, so a flagged device gives its URL even when the first column is
    // picked.
    if (usable && row.getBool(NEIGHBOUR_PRESENCE, false)) {
        // An IPv6 literal in a URL needs its brackets (RFC 3986, 3.2.2).
        const string host = ip.isV4Mapped() ? ip.toString(true) : "[" + ip.toString() + "]";
        pick.connectTo = "http://" + host + "/";
    } else if (usable && !firstColumn) {
        if (ip.isV4Mapped()) {
            pick.connectTo = ip.toString(true);
        } else {
            // Room enough for "%" with the ten digits of the largest 32-bit number and the ending
            // zero, 12 bytes in all; interface 7 gives "%7".
            char zone[16];
            snprintf(zone, sizeof zone, "%%%u", row.getU32(NEIGHBOUR_INTERFACE, 0));
            pick.connectTo = "[" + ip.toString() + zone + "]";
        }
    } else {
        pick.connectTo = macText(row, NEIGHBOUR_MAC);
    }
    return pick;
}

NeighbourPick pickVinexNeighbour(const nv::message& row)
{
    NeighbourPick pick;
    pick.connectTo = macText(row, VINEX_NEIGHBOUR_MAC);
    pick.note = row.getString(VINEX_NEIGHBOUR_IDENTITY, string());
    return pick;
}

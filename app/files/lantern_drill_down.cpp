/*
 * Refines a query request from an activated result cell. A column either sets a filter from the
 * cell or, for an address, also switches on collection by a further field; the row as a whole
 * resets the address and port filters. The request is changed in place and compared with a copy
 * taken beforehand.
 */
#include "app/files/lantern_drill_down.h"

#include "foundation/ip4_address.h"

// All eleven fields take part; a field added to the request but not here would change without
// being reported.
bool LanternRequest::operator==(const LanternRequest& o) const
{
    return srcSwitch == o.srcSwitch && dstSwitch == o.dstSwitch && portSwitch == o.portSwitch &&
           vlanSwitch == o.vlanSwitch && srcAddress == o.srcAddress && srcMask == o.srcMask &&
           dstAddress == o.dstAddress && dstMask == o.dstMask && protocol == o.protocol && port == o.port &&
           vlan == o.vlan;
}

namespace {

const uint32_t HOST_MASK = 0xFFFFFFFFu;

// A single host from the cell's text; an empty, unparsable or 0.0.0.0 text
// leaves the filter as it was.
void narrowTo(const string& text, uint32_t& address, uint32_t& mask)
{
    Ip4Address parsed;
    if (!parsed.parse(text.c_str(), text.length()) || parsed.address == 0)
        return;
    address = parsed.address;
    mask = HOST_MASK;
}

// After one side was narrowed: collect by the other side, or by port once
// both sides are collected.
void widen(LanternRequest& r, bool& otherSwitch, uint32_t& otherAddress, uint32_t& otherMask)
{
    // With only the source collected, activating a source address switches the destination on with
    // 0 and 0. Activating it again finds that on and switches the port on with 0; a third time
    // nothing changes.
    if (otherSwitch) {
        if (!r.portSwitch) {
            r.portSwitch = true;
            r.port = 0;
        }
        return;
    }
    otherSwitch = true;
    otherAddress = 0;
    otherMask = 0;
}

} // namespace

bool drillDownLantern(LanternRequest& request, const LanternResult& result, int column)
{
    LanternRequest before = request;
    switch (column) {
    case LANTERN_PROTOCOL: request.protocol = result.protocol; break;
    case LANTERN_SRC_ADDRESS:
        narrowTo(result.srcAddress, request.srcAddress, request.srcMask);
        // This runs even when the text was not a usable address, so the request can change without
        // a new filter.
        widen(request, request.dstSwitch, request.dstAddress, request.dstMask);
        break;
    case LANTERN_DST_ADDRESS:
        narrowTo(result.dstAddress, request.dstAddress, request.dstMask);
        widen(request, request.srcSwitch, request.srcAddress, request.srcMask);
        break;
    case LANTERN_VLAN:
        if (result.vlan != 0) {
            request.vlan = result.vlan;
            request.vlanSwitch = true;
        }
        break;
    // Protocol and VLAN settings stay as they were.
    case LANTERN_ROW:
        request.srcSwitch = true;
        request.dstSwitch = true;
        request.portSwitch = true;
        request.srcAddress = request.srcMask = 0;
        request.dstAddress = request.dstMask = 0;
        request.port = 0;
        break;
    default: break;
    }
    return !(request == before);
}

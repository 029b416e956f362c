#pragma once
// The Lantern query's drill-down: activating a cell of a result narrows the
// request to that cell's value and collects by a further field. Window-free;
// the slot on the query type reads and writes the objects through this.
#include <stdint.h>

#include "foundation/string.h"

// The request form: collection switches and filters. Addresses and masks
// are IPv4 in network byte order; 0 and 0 mean any address; port 0 any.
struct LanternRequest {
    bool srcSwitch = false;
    bool dstSwitch = false;
    bool portSwitch = false;
    bool vlanSwitch = false;
    uint32_t srcAddress = 0;
    uint32_t srcMask = 0;
    uint32_t dstAddress = 0;
    uint32_t dstMask = 0;
    uint32_t protocol = 0;
    uint32_t port = 0;
    uint32_t vlan = 0;

    bool operator==(const LanternRequest& o) const;
};

// The fields of an activated result; the addresses as the device shows them.
struct LanternResult {
    uint32_t protocol = 0;
    string srcAddress;
    string dstAddress;
    uint32_t vlan = 0;
};

// The result table's columns that drill down; -1 is the row as a whole.
enum LanternColumn {
    LANTERN_ROW = -1,
    LANTERN_PROTOCOL = 1,
    LANTERN_SRC_ADDRESS = 2,
    LANTERN_DST_ADDRESS = 3,
    LANTERN_VLAN = 4,
};

// Applies the activation of `column` of `result` to `request`; answers
// whether the request changed (only then is the change reported).
bool drillDownLantern(LanternRequest& request, const LanternResult& result, int column);

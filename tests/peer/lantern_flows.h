#pragma once
// The traffic the peer's Lantern query watches: a fixed list of flows, of
// which a run answers those its request lets through, so that a narrowed
// request gives fewer rows.
#include <stdint.h>

#include <vector>

#include "foundation/message.h"

namespace peer {

// The request's fields: the switches that say which fields are collected,
// then the filters (addresses with masks in network order: 10.1.1.1 is
// 0x0101010a; 0 and 0 mean any).
enum : uint32_t {
    LANTERN_SRC_SWITCH = 1,  // bool
    LANTERN_DST_SWITCH = 2,  // bool
    LANTERN_PORT_SWITCH = 3, // bool
    LANTERN_VLAN_SWITCH = 4, // bool
    LANTERN_SRC = 5,         // u32 address, LANTERN_SRC_MASK its mask
    LANTERN_SRC_MASK = 6,
    LANTERN_DST = 7, // u32 address, LANTERN_DST_MASK its mask
    LANTERN_DST_MASK = 8,
    LANTERN_PROTOCOL = 9, // u32, 0 for any
    LANTERN_PORT = 0x10,  // u32, 0 for any
    LANTERN_VLAN = 0x11,  // u32, read while the VLAN switch is on
};

// A result's fields. The descriptor's ids are these numbers in hex.
enum : uint32_t {
    LANTERN_RESULT_PROTOCOL = 0x20, // u32
    LANTERN_RESULT_SRC = 0x21,      // string, IPv4 text
    LANTERN_RESULT_DST = 0x22,      // string, IPv4 text
    LANTERN_RESULT_VLAN = 0x23,     // u32, 0 for none
    LANTERN_RESULT_PACKETS = 0x24,  // u32, the first column: the drill-down's columns count from 1
};

// The flows the request lets through, as result messages with ids from 1.
std::vector<nv::message> lanternResults(const nv::message& request);

} // namespace peer

#pragma once
// What the form takes from a picked row of the "Neighbors" or "Vinex
// Neighbors" table: the address "Connect To:" is given and the note.
#include <stdint.h>

#include "foundation/message.h"
#include "foundation/string.h"

// A Vinex neighbour as the agent lists it.
enum VinexNeighbourField : uint32_t {
    VINEX_NEIGHBOUR_MAC = 1 | nv::FIELD_RAW, // 6 bytes
    VINEX_NEIGHBOUR_IDENTITY = 6 | nv::FIELD_STRING,
    VINEX_NEIGHBOUR_ACTIVE = 8 | nv::FIELD_BOOL,
};

struct NeighbourPick {
    string connectTo;
    string note;
};

// A neighbour found by the discovery: a Kvio device is opened in the
// browser ("http://" and its address); a pick in any column but the first
// ("MAC Address") connects to its IP address, an IPv6 one with its
// interface ("[fe80::1%7]"); otherwise, or when it has no usable IP
// address, to its MAC address (layer 2).
NeighbourPick pickNeighbour(const nv::message& row, bool firstColumn);

// A device behind a Vinex agent is always reached by its MAC address.
NeighbourPick pickVinexNeighbour(const nv::message& row);

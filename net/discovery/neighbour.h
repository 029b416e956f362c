#pragma once
// Neighbour objects: one per answering device address.
#include <stdint.h>

#include "foundation/message.h"
#include "foundation/message_map.h"
#include "net/discovery/discovery_reply.h"

enum NeighbourField : uint32_t {
    NEIGHBOUR_MAC = 0x30000001,     // raw, 6 bytes
    NEIGHBOUR_ADDRESS = 0x18000002, // addr6; IPv4 in its mapped form
    NEIGHBOUR_IDENTITY = 0x20000003,
    NEIGHBOUR_VERSION = 0x20000004,
    NEIGHBOUR_BOARD = 0x20000005,
    NEIGHBOUR_PRESENCE = 0x00000006,
    NEIGHBOUR_INTERFACE = 0x08000007, // scope of an IPv6 source, 0 for IPv4
    NEIGHBOUR_TYPE = 0x08000008,      // 0 heard over IPv4, 1 over IPv6
    NEIGHBOUR_UPTIME = 0x08000009,    // seconds
};

// Where an answer came from.
struct NeighbourSource {
    nv::addr6 address;
    uint32_t scope;
    bool ipv6;
};

// The source of an IPv4 answer; the address in network byte order.
NeighbourSource ipv4Source(const unsigned char address[4]);

// Builds the neighbour object; answers false when the answer has no MAC
// address of exactly 6 bytes.
bool buildNeighbour(const DiscoveryReply& reply, const NeighbourSource& source, nv::message& neighbour);

// The id of the object with the same MAC and source address, or 0.
uint32_t findNeighbour(const U32MessageMap& objects, const nv::message& neighbour);

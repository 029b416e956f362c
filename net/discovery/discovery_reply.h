#pragma once
// The elements of a neighbour's answer to a discovery probe.
#include <stdint.h>

enum DiscoveryElementType : uint32_t {
    DISCOVERY_MAC = 1,
    DISCOVERY_IDENTITY = 5,
    DISCOVERY_VERSION = 7,
    DISCOVERY_UPTIME = 10,
    DISCOVERY_BOARD = 12,
    DISCOVERY_PRESENCE = 13,
    DISCOVERY_TYPES = 14, // types 0 to 13 are kept
};

struct DiscoveryElement {
    bool present;
    const unsigned char* data; // points into the datagram
    uint32_t length;
};

struct DiscoveryReply {
    DiscoveryElement elements[DISCOVERY_TYPES];
};

// Reads a datagram: a 4-byte head, then elements {type: 2 bytes, length L:
// 2 bytes, both most significant byte first; L value bytes} that must fill it
// exactly. A later element replaces an earlier one of its type. Answers false
// for an invalid datagram.
// Invariants: nothing outside [data, data + size) is read; a length is
// believed only after the bytes it names are known to be there.
[[nodiscard]] bool parseDiscoveryReply(const unsigned char* data, uint32_t size, DiscoveryReply& reply);

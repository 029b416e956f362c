#pragma once
// The datagrams of the layer-2 transport: a 22-byte header (version, type,
// source and destination station, session id, a constant, sequence number)
// followed, in data datagrams, by up to 1450 bytes of the stream.
#include <stdint.h>

#include "foundation/mac_address.h"

enum : uint32_t {
    MAC_PORT = 20561,
    MAC_HEADER_SIZE = 22,
    MAC_SEGMENT_MAX = 1450,
    MAC_DATAGRAM_MAX = MAC_HEADER_SIZE + MAC_SEGMENT_MAX,
    MAC_VERSION = 1,
};

enum MacDatagramType : uint8_t {
    MAC_SESSION_START = 0,
    MAC_DATA = 1,
    MAC_ACK = 2,
};

struct MacHeader {
    uint8_t version;
    uint8_t type;
    MacAddress source;
    MacAddress destination;
    uint16_t sessionId;
    uint32_t sequence;
};

// Writes the 22 header bytes to out.
void writeMacHeader(unsigned char out[MAC_HEADER_SIZE], const MacHeader& header);

// Reads the header at the front of size bytes; answers false when fewer than
// 22 bytes are there. The constant field is not checked: stations that differ
// only there still speak the same protocol.
// Invariants: reads only [data, data + 22) and only when size >= 22; the
// payload is whatever follows, its length is size - 22 and never taken from
// the peer.
[[nodiscard]] bool readMacHeader(const unsigned char* data, uint32_t size, MacHeader& header);

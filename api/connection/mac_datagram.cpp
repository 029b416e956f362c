/*
 * Converts a MacHeader to and from its 22 bytes on the wire, field by field, so that struct
 * padding and the machine's byte order never reach the network. Both functions must keep the same
 * offsets.
 */
#include "api/connection/mac_datagram.h"

#include <string.h>

static const uint16_t HEADER_CONSTANT = 0x0F90;

void writeMacHeader(unsigned char out[MAC_HEADER_SIZE], const MacHeader& header)
{
    out[0] = header.version;
    out[1] = header.type;
    memcpy(out + 2, header.source.bytes, 6);
    memcpy(out + 8, header.destination.bytes, 6);
    // The session id goes low byte first, unlike the two fields after it: 0x1234 becomes 34 12.
    out[14] = static_cast<unsigned char>(header.sessionId);
    out[15] = static_cast<unsigned char>(header.sessionId >> 8);
    out[16] = static_cast<unsigned char>(HEADER_CONSTANT >> 8);
    out[17] = static_cast<unsigned char>(HEADER_CONSTANT);
    out[18] = static_cast<unsigned char>(header.sequence >> 24);
    out[19] = static_cast<unsigned char>(header.sequence >> 16);
    out[20] = static_cast<unsigned char>(header.sequence >> 8);
    out[21] = static_cast<unsigned char>(header.sequence);
}

bool readMacHeader(const unsigned char* data, uint32_t size, MacHeader& header)
{
    if (!data || size < MAC_HEADER_SIZE)
        return false;
    header.version = data[0];
    header.type = data[1];
    memcpy(header.source.bytes, data + 2, 6);
    memcpy(header.destination.bytes, data + 8, 6);
    header.sessionId = static_cast<uint16_t>(data[14] | (data[15] << 8));
    // Widened before shifting, as a byte of 0x80 or more would reach the sign bit of an int. Bytes
    // 00 00 05 AA give 1450.
    header.sequence = (static_cast<uint32_t>(data[18]) << 24) | (static_cast<uint32_t>(data[19]) << 16) |
                      (static_cast<uint32_t>(data[20]) << 8) | data[21];
    return true;
}

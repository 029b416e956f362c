/*
 * Computes MD5 of a whole byte vector in one call: a copy of the input is padded to full 64-byte
 * blocks, and each block is folded into four 32-bit words that come out as 16 bytes. Words are
 * packed and unpacked by shifts, so the host's byte order does not matter.
 */
#include "tests/peer/peer_md5.h"

#include <math.h>

namespace peer {

namespace {

// s must lie in 1 to 31, since a shift by 32 is undefined; the table's shifts run from 4 to 23.
uint32_t rotate(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

} // namespace

std::vector<uint8_t> peerMd5(const std::vector<uint8_t>& data)
{
    static const int shifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                   5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                   4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                   6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    // The sine table of RFC 1321, computed as the RFC defines it.
    uint32_t k[64];
    for (int i = 0; i < 64; ++i)
        k[i] = static_cast<uint32_t>(fabs(sin(i + 1.0)) * 4294967296.0);
    std::vector<uint8_t> m = data;
    uint64_t bits = static_cast<uint64_t>(data.size()) * 8;
    m.push_back(0x80);
    // The last 8 bytes of a block are for the length: 55 bytes of input fit one block, while 56
    // are filled up to 120 and take two.
    while (m.size() % 64 != 56)
        m.push_back(0);
    for (int i = 0; i < 8; ++i)
        m.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    for (size_t block = 0; block < m.size(); block += 64) {
        uint32_t w[16];
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(m[block + 4 * i]) | uint32_t(m[block + 4 * i + 1]) << 8 |
                   uint32_t(m[block + 4 * i + 2]) << 16 | uint32_t(m[block + 4 * i + 3]) << 24;
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        for (int i = 0; i < 64; ++i) {
            uint32_t f;
            int g;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // The sum below still needs the old a, so the old d waits in next.
            uint32_t next = d;
            d = c;
            c = b;
            b = b + rotate(a + f + k[i] + w[g], shifts[i]);
            a = next;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
    }
    std::vector<uint8_t> out;
    for (uint32_t v : h)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return out;
}

} // namespace peer

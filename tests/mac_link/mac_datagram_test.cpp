/*
 * Pins down the byte layout of the datagram header, the size limits and the directed broadcast
 * calculation. Headers are written and read back through writeMacHeader and readMacHeader, and
 * wrong lengths are tried one by one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "api/connection/mac_adapter.h"
#include "api/connection/mac_datagram.h"
#include "tests/mac_link/mac_test_addresses.h"

namespace {

TEST(MacDatagram, HeaderLayout)
{
    MacHeader h = {MAC_VERSION, MAC_DATA, mac(0x001122334455ull), mac(0xAABBCCDDEEFFull), 0x1234, 0x01020304};
    unsigned char out[MAC_HEADER_SIZE];
    writeMacHeader(out, h);
    // The byte order is mixed: the session id 0x1234 goes out low byte first, the sequence number
    // high byte first. The bytes 0x0F 0x90 between them come from no field of MacHeader.
    std::vector<uint8_t> expect = {1,    1,    0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0xAA, 0xBB, 0xCC,
                                   0xDD, 0xEE, 0xFF, 0x34, 0x12, 0x0F, 0x90, 0x01, 0x02, 0x03, 0x04};
    EXPECT_EQ(expect, std::vector<uint8_t>(out, out + sizeof out));

    MacHeader back;
    ASSERT_TRUE(readMacHeader(out, sizeof out, back));
    EXPECT_EQ(h.version, back.version);
    EXPECT_EQ(h.type, back.type);
    EXPECT_EQ(h.source, back.source);
    EXPECT_EQ(h.destination, back.destination);
    EXPECT_EQ(h.sessionId, back.sessionId);
    EXPECT_EQ(h.sequence, back.sequence);
}

TEST(MacDatagram, ShortDatagramsAreRefused)
{
    unsigned char bytes[MAC_HEADER_SIZE] = {1, 2};
    MacHeader h;
    for (uint32_t n = 0; n < MAC_HEADER_SIZE; ++n)
        EXPECT_FALSE(readMacHeader(bytes, n, h)) << n;
    EXPECT_FALSE(readMacHeader(nullptr, 100, h));
    // The two fixed bytes are zero here and the header is still accepted, so readMacHeader does
    // not check them.
    EXPECT_TRUE(readMacHeader(bytes, MAC_HEADER_SIZE, h));
}

TEST(MacDatagram, SizesStayWithinOneDatagram)
{
    EXPECT_EQ(1472u, static_cast<uint32_t>(MAC_DATAGRAM_MAX));
    EXPECT_EQ(20561u, static_cast<uint32_t>(MAC_PORT));
}

TEST(MacAdapter, DirectedBroadcastOfPrefixes)
{
    struct Case {
        uint32_t prefix;
        uint32_t length;
        uint32_t broadcast;
    } cases[] = {
        {ip(192, 168, 88, 0), 24, ip(192, 168, 88, 255)}, {ip(10, 0, 0, 0), 8, ip(10, 255, 255, 255)},
        {ip(172, 16, 4, 0), 22, ip(172, 16, 7, 255)},     {ip(10, 1, 2, 3), 32, ip(10, 1, 2, 3)},
        {ip(10, 1, 2, 3), 40, ip(10, 1, 2, 3)},           {ip(0, 0, 0, 0), 0, ip(255, 255, 255, 255)},
        {ip(10, 9, 8, 4), 31, ip(10, 9, 8, 5)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.broadcast, directedBroadcast(c.prefix, c.length)) << c.length;
}

} // namespace

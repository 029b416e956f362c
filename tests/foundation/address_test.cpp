/*
 * Pins how MAC, IPv4 and IPv6 addresses are read from text, written back, ordered and masked.
 * Tables pair an input with its expected outcome, and a loop runs each row under SCOPED_TRACE so
 * that a failure names the row. Two helpers build IPv6 values without the IPv6 parser, one from
 * 16-bit groups and one from an IPv4 address, so parsing and formatting can be judged against
 * independent values. Prefix lengths count bits of the 128-bit address, which puts IPv4 lengths 96
 * higher. The socket address test works on a raw byte buffer and fixes its layout.
 */
#include "foundation/ip4_address.h"
#include "foundation/ip6_address.h"
#include "foundation/mac_address.h"
#include "foundation/stream.h"
#include "tests/support/std_text.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> macBytes(const MacAddress& m) { return std::vector<unsigned char>(m.bytes, m.bytes + 6); }

// ---- MAC ----

struct MacCase {
    // The text is passed with its strlen, so the terminating NUL is not part of the parsed length.
    const char* text;
    bool ok;
    // Left empty in failing rows, where the test compares with the earlier value instead.
    std::vector<unsigned char> bytes;
};

// Digits pair up from the left of a group, and a group with too few bytes for its share gets zeros
// in front. In "abc-def" each group owes three bytes: abc gives AB and 0C, which becomes 00 AB 0C.
// The same padding turns "bbcc-ddeeff" into 00 BB CC DD EE FF, but the dotted form refuses it.
const MacCase kMacCases[] = {
    {"00:11:22:33:44:55", true, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},
    {"aa-bb-cc-dd-ee-ff", true, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
    {"AA:BB:CC:DD:EE:FF", true, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
    {"0:1:2:3:4:5", true, {0, 1, 2, 3, 4, 5}},
    {"aabbccddeeff", true, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
    {"aabbcc-ddeeff", true, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
    {"bbcc-ddeeff", true, {0x00, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
    {"aabb.ccdd.eeff", true, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
    {"aabb:ccdd:eeff", true, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
    {"bb:ccdd:eeff", true, {0x00, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
    {"abc-def", true, {0x00, 0xAB, 0x0C, 0x00, 0xDE, 0x0F}}, // odd digit count: last digit alone
    {"bb.ccdd.eeff", false, {}},                             // no leading zero bytes with '.'
    {"aa:bb-cc:dd:ee:ff", false, {}},                        // mixed separators
    {":aa:bb:cc:dd:ee", false, {}},
    {"aa:bb:cc:dd:ee:", false, {}},
    {"aa::bb:cc:dd:ee", false, {}},
    {"aa:bb:cc:dd:ee:ff:00", false, {}}, // 7 groups
    {"", false, {}},
    {"aa:bb:cc:dd:ee", false, {}}, // 5 bytes
    {"aabbccddeeff00", false, {}}, // 7 bytes
    {"aa:bb:cc:dd:ee:fg", false, {}},
    {"aa bb cc dd ee ff", false, {}},
    {"aaa:bb:cc:dd:ee:ff", false, {}}, // 7 bytes in six groups
};

TEST(MacAddress, ParseTable)
{
    for (const MacCase& c : kMacCases) {
        SCOPED_TRACE(c.text);
        // A non-zero start value, 00:01:02:03:04:05, makes a partial write by a failing parse
        // visible.
        MacAddress mac = MacAddress::fromU64(0x0102030405ull);
        MacAddress before = mac;
        EXPECT_EQ(c.ok, mac.parse(c.text, static_cast<uint32_t>(strlen(c.text))));
        if (c.ok) {
            EXPECT_EQ(c.bytes, macBytes(mac));
        } else {
            EXPECT_EQ(macBytes(before), macBytes(mac)) << "a failed parse writes nothing";
        }
    }
}

TEST(MacAddress, ParseGroupsThatOverflowTheRoom)
{
    // With five groups every group may take up to six bytes, but the last
    // one needs three while only two are free.
    MacAddress mac;
    EXPECT_FALSE(mac.parse("1:2:3:4:56789a", 14));
    // Four single bytes plus 56 and 78 make exactly six. The text before it has 56, 78 and 9A at
    // the end, seven bytes in total.
    EXPECT_TRUE(mac.parse("1:2:3:4:5678", 12));
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3, 4, 0x56, 0x78}), macBytes(mac));
}

TEST(MacAddress, ParseStopsAtLengthOrNul)
{
    MacAddress mac;
    const char text[] = "00:11:22:33:44:55:66";
    // Length 17 ends just before ":66"; read in full, the text would have seven groups and be
    // refused.
    EXPECT_TRUE(mac.parse(text, 17));
    EXPECT_EQ(0x001122334455ull, mac.toU64());
    // The escape ends after the 0 because f is not an octal digit, so the array holds twelve
    // digits, a NUL and "ff". The length given below is 15 and reaches past the NUL, which has to
    // end the text by itself.
    const char withNul[] = "001122334455\0ff";
    EXPECT_TRUE(mac.parse(withNul, sizeof withNul - 1));
    // An odd digit count leaves the last digit a byte of its own.
    EXPECT_TRUE(mac.parse("00112233445", 11));
    // The pairs are 00 11 22 33 44, and the lone 5 becomes 05, the sixth byte.
    EXPECT_EQ(0x001122334405ull, mac.toU64());
    // Ten digits make five bytes, and without separators no zero byte is added in front.
    EXPECT_FALSE(mac.parse("0011223344", 10));
}

TEST(MacAddress, ValuesAndText)
{
    MacAddress mac = MacAddress::fromU64(0x0A1B2C3D4E5Full);
    EXPECT_EQ("0A:1B:2C:3D:4E:5F", text(mac.toString()));
    EXPECT_EQ(0x0A1B2C3D4E5Full, mac.toU64());
    EXPECT_TRUE(MacAddress::broadcast.isBroadcast());
    EXPECT_EQ("FF:FF:FF:FF:FF:FF", text(MacAddress::broadcast.toString()));
    EXPECT_TRUE(MacAddress().isZero());
    EXPECT_FALSE(mac.isZero());
    EXPECT_FALSE(mac.isBroadcast());

    // Unsigned order from the first byte.
    EXPECT_EQ(-1, MacAddress::compare(MacAddress::fromU64(0x7F0000000000ull), MacAddress::fromU64(0x800000000000ull)));
    // 01 against 00 in the fifth byte decides before FF in the sixth is looked at. Comparing from
    // the last byte would reverse this result, and signed bytes would reverse the one above.
    EXPECT_EQ(1, MacAddress::compare(MacAddress::fromU64(0x000000000100ull), MacAddress::fromU64(0x0000000000FFull)));
    EXPECT_EQ(0, MacAddress::compare(mac, MacAddress::fromU64(0x0A1B2C3D4E5Full)));

    vector<unsigned char> six;
    for (unsigned char b : {1, 2, 3, 4, 5, 6})
        six.add(b);
    EXPECT_EQ(0x010203040506ull, MacAddress(six).toU64());
    // A seventh byte voids the whole value; the first six are not kept.
    six.add(7);
    EXPECT_TRUE(MacAddress(six).isZero()) << "anything but six bytes gives the zero address";
    EXPECT_TRUE(MacAddress(vector<unsigned char>()).isZero());
}

// ---- IPv4 ----

struct Ip4Case {
    const char* text;
    bool ok;
    // Null in failing rows, where it is not read.
    const char* canonical;
};

const Ip4Case kIp4Cases[] = {
    {"192.168.1.1", true, "192.168.1.1"}, {"0.0.0.0", true, "0.0.0.0"}, {"255.255.255.255", true, "255.255.255.255"},
    {"10.1", true, "10.0.0.1"},           {"10.1.2", true, "10.1.0.2"}, {"1.2.3.04", false, nullptr},
    {"256.1.1.1", false, nullptr},        {"1", false, nullptr},        {"1.2.3.4.", false, nullptr},
    {"1.2.3.4.5", false, nullptr},        {"1..3.4", false, nullptr},   {".1.2.3", false, nullptr},
    {"1.2.3.1000", false, nullptr},       {"1.2.3.4 ", false, nullptr}, {"", false, nullptr},
    {"1.2.3.-4", false, nullptr},
};

TEST(Ip4Address, ParseTable)
{
    for (const Ip4Case& c : kIp4Cases) {
        SCOPED_TRACE(c.text);
        Ip4Address a;
        EXPECT_EQ(c.ok, a.parse(c.text));
        if (c.ok) {
            EXPECT_EQ(c.canonical, text(a.toString()));
        }
    }
    Ip4Address a;
    EXPECT_TRUE(a.parse("10.0.0.1junk", 8));
    EXPECT_EQ("10.0.0.1", text(a.toString()));
}

TEST(Ip4Address, NetworkOrderAddAndOrder)
{
    Ip4Address a;
    ASSERT_TRUE(a.parse("1.2.3.4"));
    // Looks at the stored integer byte by byte, because its numeric value depends on the machine's
    // byte order while its memory layout must not.
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&a.address);
    EXPECT_EQ(1, b[0]) << "the first dotted byte is the lowest-addressed";
    EXPECT_EQ(4, b[3]);
    EXPECT_EQ(0x01020304u, a.hostOrder());

    ASSERT_TRUE(a.parse("10.0.0.255"));
    // The addition has to work on the host-order number for the carry to reach the next dotted
    // byte: 0x0A0000FF + 1 = 0x0A000100.
    a.add(1);
    EXPECT_EQ("10.0.1.0", text(a.toString()));
    ASSERT_TRUE(a.parse("255.255.255.255"));
    a.add(2);
    EXPECT_EQ("0.0.0.1", text(a.toString())) << "wraps at 32 bits";

    Ip4Address nine, ten;
    ASSERT_TRUE(nine.parse("9.0.0.0"));
    ASSERT_TRUE(ten.parse("10.0.0.0"));
    // Comparing the texts would put "10" before "9".
    EXPECT_TRUE(nine < ten);
    EXPECT_FALSE(ten < nine);
    Ip4Address low, high;
    ASSERT_TRUE(low.parse("1.0.0.2"));
    ASSERT_TRUE(high.parse("2.0.0.1"));
    // On a little-endian machine the stored integers are 0x02000001 and 0x01000002, so comparing
    // them directly would give the opposite answer.
    EXPECT_TRUE(low < high) << "host order, not memory order";
}

// ---- IPv6 ----

Ip6Address fromGroups(std::initializer_list<unsigned> groups)
{
    // Starts as all zeros, so a short list such as {1} means 1::. The list must not exceed eight
    // groups, as the loop writes two of the sixteen bytes for each group without a bound check.
    Ip6Address a;
    int i = 0;
    for (unsigned g : groups) {
        // High byte first, whatever the machine's order: 0x2001 is stored as 20 01.
        a.bytes[2 * i] = static_cast<unsigned char>(g >> 8);
        a.bytes[2 * i + 1] = static_cast<unsigned char>(g);
        ++i;
    }
    return a;
}

// Gives the IPv4-mapped form ::ffff:a.b.c.d, with the marker written by setV4.
Ip6Address mapped(const char* v4)
{
    Ip4Address a;
    EXPECT_TRUE(a.parse(v4));
    Ip6Address m;
    m.setV4(a);
    return m;
}

// One address with both of its spellings; text is what toString(false) must return.
struct Ip6TextCase {
    Ip6Address address;
    const char* text;
    const char* plain; // with the plain IPv4 flag
};

TEST(Ip6Address, ToStringTable)
{
    const Ip6TextCase cases[] = {
        {fromGroups({0x2001, 0xdb8, 0, 0, 1, 0, 0, 1}), "2001:db8::1:0:0:1", "2001:db8::1:0:0:1"},
        {fromGroups({0, 0, 0, 0, 0, 0, 0, 1}), "::1", "::1"},
        {fromGroups({0, 0, 0, 0, 0, 0, 0, 0}), "::", "::"},
        {fromGroups({1, 0, 0, 0, 0, 0, 0, 0}), "1::", "1::"},
        {fromGroups({1, 0, 2, 3, 4, 5, 6, 7}), "1:0:2:3:4:5:6:7", "1:0:2:3:4:5:6:7"},
        {fromGroups({1, 0, 0, 2, 0, 0, 0, 3}), "1:0:0:2::3", "1:0:0:2::3"},
        {fromGroups({0xfe80, 0, 0, 0, 0x20c, 0x29ff, 0xfeab, 0xcdef}), "fe80::20c:29ff:feab:cdef",
         "fe80::20c:29ff:feab:cdef"},
        {mapped("192.168.1.1"), "::ffff:192.168.1.1", "192.168.1.1"},
        {mapped("0.0.0.0"), "::ffff:0.0.0.0", "0.0.0.0"},
        {fromGroups({0, 0, 0, 0, 0, 0, 0x0102, 0x0304}), "::1.2.3.4", "::1.2.3.4"},
        {fromGroups({0, 0, 0, 0, 0, 0xfffe, 0x0102, 0x0304}), "::fffe:102:304", "::fffe:102:304"},
    };
    for (const Ip6TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, text(c.address.toString(false)));
        EXPECT_EQ(c.plain, text(c.address.toString(true)));
        Ip6Address back;
        if (strchr(c.plain, ':')) {
            ASSERT_TRUE(back.parse(c.text, static_cast<uint32_t>(strlen(c.text))));
            EXPECT_TRUE(back == c.address) << "text reads back to the same address";
        }
    }
}

struct Ip6ParseCase {
    const char* text;
    bool ok;
    // Failing rows hold an all-zero address here, which the test does not compare.
    Ip6Address expected;
};

TEST(Ip6Address, ParseTable)
{
    const Ip6ParseCase cases[] = {
        {"::ffff:1.2.3.4", true, mapped("1.2.3.4")},
        {"::1.2.3.4", true, fromGroups({0, 0, 0, 0, 0, 0, 0x0102, 0x0304})},
        {"::ffff:10.1", true, mapped("10.0.0.1")},
        {"1:2:3:4:5:6:7::", true, fromGroups({1, 2, 3, 4, 5, 6, 7, 0})},
        {"::2:3:4:5:6:7:8", true, fromGroups({0, 2, 3, 4, 5, 6, 7, 8})},
        {"1:2:3:4:5:6:7:8", true, fromGroups({1, 2, 3, 4, 5, 6, 7, 8})},
        {"0001:00:0000:ABCD::Ffff", true, fromGroups({1, 0, 0, 0xabcd, 0, 0, 0, 0xffff})},
        {"::", true, fromGroups({})},
        {"1::", true, fromGroups({1})},
        {"1:2:3:4:5::6:7", true, fromGroups({1, 2, 3, 4, 5, 0, 6, 7})},
        {"1:2:3:4:5:6:1.2.3.4", false, {}},    // IPv4 tail needs "::"
        {"1::2:3:4:5:6:7:1.2.3.4", false, {}}, // too many groups before the tail
        {":1::2", false, {}},
        {"1:::2", false, {}},
        {"1::2::3", false, {}},
        {"1:2:3:4:5:6:7", false, {}}, // seven groups without "::"
        {"1:2:3:4:5:6:7:8:9", false, {}},
        {"1:2:3:4:5:6:7:8::", false, {}}, // "::" standing for no group
        {"::1:2:3:4:5:6:7:8", false, {}},
        {"1:2:3:4:5:6:7:", false, {}},
        {"10000::", false, {}}, // group above 0xFFFF
        {"1::g", false, {}},
        {"", false, {}},
        {":", false, {}},
        {":::", false, {}},
        {"::1.2.3.04", false, {}},
        {"::1.2.3.4:5", false, {}},
        {"1::2 ", false, {}},
    };
    for (const Ip6ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        Ip6Address a;
        EXPECT_EQ(c.ok, a.parse(c.text, static_cast<uint32_t>(strlen(c.text))));
        if (c.ok) {
            // Compares texts so that a mismatch prints readable addresses.
            EXPECT_EQ(text(c.expected.toString()), text(a.toString()));
        }
    }
}

TEST(Ip6Address, MappedAndUnspecified)
{
    struct Case {
        Ip6Address a;
        bool mapped;
        bool unspecified;
    } cases[] = {
        {fromGroups({}), false, true},
        {mapped("0.0.0.0"), true, true},
        {mapped("10.0.0.1"), true, false},
        {fromGroups({0, 0, 0, 0, 0, 0xfffe, 0, 0}), false, false},
        {fromGroups({0, 0, 0, 0, 0, 0, 0, 1}), false, false},
        {fromGroups({0, 0, 0, 0, 0xffff, 0xffff, 0, 0}), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.a.toString()));
        EXPECT_EQ(c.mapped, c.a.isV4Mapped());
        EXPECT_EQ(c.unspecified, c.a.isUnspecified());
    }
    EXPECT_EQ("10.0.0.1", text(mapped("10.0.0.1").getV4().toString()));
}

struct NetworkParseCase {
    const char* text;
    bool ok;
    const char* address;
    // Counted over 128 bits, also for mapped addresses: 120 there means an IPv4 /24.
    uint32_t prefix;
};

TEST(Ip6Address, ParseNetworkTable)
{
    // Without a slash the prefix is 128, a single host, except that a bare "::" means prefix 0. A
    // plus sign or a space before the number is accepted, but a number must follow, nothing may
    // come after it, and it may not exceed 128; a huge one is refused and not wrapped.
    const NetworkParseCase cases[] = {
        {"10::/64", true, "10::", 64},
        {"::", true, "::", 0},
        {"10::1", true, "10::1", 128},
        {"::ffff:10.0.0.0/120", true, "::ffff:10.0.0.0", 120},
        {"::/0", true, "::", 0},
        {"10::/+64", true, "10::", 64},
        {"10::/ 64", true, "10::", 64},
        {"10::/128", true, "10::", 128},
        {"10::/-1", false, nullptr, 0},
        {"10::/", false, nullptr, 0},
        {"10::/129", false, nullptr, 0},
        {"10::/64x", false, nullptr, 0},
        {"10::/99999999999999999999", false, nullptr, 0},
        {"10::/ ", false, nullptr, 0},
        {"/64", false, nullptr, 0},
        {"10::/6/4", false, nullptr, 0},
        {"zz::/64", false, nullptr, 0},
    };
    for (const NetworkParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        Ip6Address a;
        EXPECT_EQ(c.ok, a.parseNetwork(c.text));
        if (c.ok) {
            EXPECT_EQ(c.address, text(a.toString()));
            EXPECT_EQ(c.prefix, a.prefix);
        }
    }
}

TEST(Ip6Address, ToNetworkStringTable)
{
    // A prefix of 128 is normally left out, but "::/128" must spell it, because a bare "::" reads
    // back as prefix 0. In plain form 96 is subtracted, so 120 prints as /24 and 96 as /0.
    struct Case {
        Ip6Address a;
        uint32_t prefix;
        bool plain;
        const char* text;
    } cases[] = {
        {fromGroups({0x10, 0, 0, 0, 0, 0, 0, 1}), 128, false, "10::1"},
        {fromGroups({}), 128, false, "::/128"},
        {fromGroups({}), 0, false, "::/0"},
        {fromGroups({0x10}), 64, false, "10::/64"},
        {mapped("10.0.0.0"), 120, true, "10.0.0.0/24"},
        {mapped("10.0.0.0"), 120, false, "::ffff:10.0.0.0/120"},
        {mapped("10.0.0.1"), 128, true, "10.0.0.1"},
        {mapped("10.0.0.0"), 96, true, "10.0.0.0/0"},
        {mapped("10.0.0.0"), 64, true, "::ffff:10.0.0.0/64"}, // no IPv4 length below /96
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ip6Address a = c.a;
        a.prefix = c.prefix;
        EXPECT_EQ(c.text, text(a.toNetworkString(c.plain)));
        // The plain form is not read back: its lengths count from the start of the IPv4 part.
        if (!c.plain) {
            Ip6Address back;
            ASSERT_TRUE(back.parseNetwork(c.text));
            EXPECT_TRUE(back == a);
            // Checked separately because == ignores the prefix.
            EXPECT_EQ(a.prefix, back.prefix);
        }
    }
}

TEST(Ip6Address, MasksAndPrefixes)
{
    // Twelve bits are one full byte and the upper four bits of the next: FF F0.
    Ip6Address m12 = Ip6Address::makeMask(12);
    EXPECT_EQ(0xFF, m12.bytes[0]);
    EXPECT_EQ(0xF0, m12.bytes[1]);
    for (int i = 2; i < 16; ++i)
        EXPECT_EQ(0, m12.bytes[i]);
    // Lengths above 128 act like 128.
    EXPECT_EQ("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", text(Ip6Address::makeMask(200).toString()));
    EXPECT_EQ("::", text(Ip6Address::makeMask(0).toString()));

    Ip6Address ones;
    memset(ones.bytes, 0xFF, 16);
    Ip6Address cut = ones;
    // Clearing everything after bit 12 of an all-ones address leaves the mask itself.
    cut.applyPrefix(12);
    EXPECT_TRUE(cut == m12);
    cut = ones;
    cut.applyPrefix(128);
    EXPECT_TRUE(cut == ones);

    Ip6Address host;
    ASSERT_TRUE(host.parse("2001:db8:1:2:3:4:5:6", 20));
    EXPECT_EQ("2001:db8:1:2::", text((host & Ip6Address::makeMask(64)).toString()));

    struct V4Case {
        const char* mask;
        uint32_t prefix;
    } v4[] = {
        {"255.255.255.0", 120}, {"255.255.255.255", 128}, {"0.0.0.0", 96},
        {"255.255.128.0", 113}, {"255.0.255.0", 104}, // counting stops at the first zero
    };
    for (const V4Case& c : v4) {
        SCOPED_TRACE(c.mask);
        Ip4Address mask;
        ASSERT_TRUE(mask.parse(c.mask));
        Ip6Address a;
        a.setPrefixFromV4Mask(mask.address);
        EXPECT_EQ(c.prefix, a.prefix);
        if (strcmp(c.mask, "255.0.255.0") != 0) {
            EXPECT_EQ(text(mask.toString()), text(Ip4Address(a.v4Mask()).toString()));
        }
    }
    Ip6Address a;
    a.prefix = 64;
    // Below 96 the prefix does not reach the IPv4 part, so no mask bit is set.
    EXPECT_EQ(0u, a.v4Mask());
}

TEST(Ip6Address, ContainsAndMatches)
{
    Ip6Address net;
    ASSERT_TRUE(net.parseNetwork("2001:db8:1::/64"));
    Ip6Address hostIn, hostOut, wider, narrower;
    ASSERT_TRUE(hostIn.parseNetwork("2001:db8:1::42"));
    ASSERT_TRUE(hostOut.parseNetwork("2001:db8:2::42"));
    ASSERT_TRUE(wider.parseNetwork("2001:db8:1::/48"));
    ASSERT_TRUE(narrower.parseNetwork("2001:db8:1:0:8000::/65"));
    EXPECT_TRUE(net.contains(hostIn));
    EXPECT_FALSE(net.contains(hostOut));
    // The first 64 bits agree, but a /48 covers more than a /64 does. A network contains another
    // only if its own prefix is not the longer one.
    EXPECT_FALSE(net.contains(wider));
    EXPECT_TRUE(net.contains(narrower));
    EXPECT_TRUE(wider.contains(net));

    // A partial byte: /12 network 2000::, the other's byte masked.
    Ip6Address n12;
    ASSERT_TRUE(n12.parseNetwork("2010::/12"));
    Ip6Address in12, out12;
    ASSERT_TRUE(in12.parse("201f:ffff::", 11));
    ASSERT_TRUE(out12.parse("2020::", 6));
    // The second byte is compared under the mask F0: 1F and the network's 10 both give 10, while
    // 20 stays 20. Only raw bytes are passed, so the other side's prefix plays no part.
    EXPECT_TRUE(n12.matches(in12.bytes));
    EXPECT_FALSE(n12.matches(out12.bytes));
}

TEST(Ip6Address, OrderIgnoresPrefix)
{
    Ip6Address a, b;
    ASSERT_TRUE(a.parseNetwork("10::/64"));
    ASSERT_TRUE(b.parseNetwork("10::/32"));
    // Equality and order look at the address bytes alone, so in a sorted container these two
    // networks would count as one key.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b);
    Ip6Address low, high;
    ASSERT_TRUE(low.parse("7fff::", 6));
    ASSERT_TRUE(high.parse("8000::", 6));
    EXPECT_TRUE(low < high) << "unsigned bytes, numeric order";
    EXPECT_FALSE(high < low);
}

TEST(Ip6Address, SocketAddresses)
{
    // 28 bytes is the size of the IPv6 socket address; the IPv4 one uses the first 16.
    unsigned char sa[28];
    Ip6Address v4 = mapped("192.168.1.2");
    EXPECT_EQ(16u, v4.toSockaddr(sa, 0x1234));
    uint16_t family, port;
    // Copied out rather than read through a cast pointer, since a byte array has no alignment
    // guarantee.
    memcpy(&family, sa, 2);
    memcpy(&port, sa + 2, 2);
    EXPECT_EQ(2, family);
    // No byte swapping takes place, so a caller who needs network order converts the port
    // beforehand.
    EXPECT_EQ(0x1234, port) << "the port is stored as given";
    EXPECT_EQ((std::vector<unsigned char>{192, 168, 1, 2}), std::vector<unsigned char>(sa + 4, sa + 8));
    EXPECT_EQ(std::vector<unsigned char>(8, 0), std::vector<unsigned char>(sa + 8, sa + 16));
    Ip6Address back;
    back.fromSockaddr(sa);
    EXPECT_TRUE(back == v4);

    // The filler makes it visible that the flow information and scope fields are really written as
    // zero.
    memset(sa, 0xAA, sizeof sa);
    Ip6Address v6;
    ASSERT_TRUE(v6.parse("fe80::1", 7));
    EXPECT_EQ(28u, v6.toSockaddr(sa, 80));
    memcpy(&family, sa, 2);
    // 23 is the Windows number for IPv6; the test expects it on other platforms too, where the
    // system's own constant differs.
    EXPECT_EQ(23, family);
    EXPECT_EQ(0, memcmp(sa + 8, v6.bytes, 16));
    EXPECT_EQ(std::vector<unsigned char>(4, 0), std::vector<unsigned char>(sa + 4, sa + 8));
    EXPECT_EQ(std::vector<unsigned char>(4, 0), std::vector<unsigned char>(sa + 24, sa + 28));
    back.fromSockaddr(sa);
    EXPECT_TRUE(back == v6);

    // Another family leaves the value as it was.
    sa[0] = 17;
    sa[1] = 0;
    back.fromSockaddr(sa);
    EXPECT_TRUE(back == v6);
}

TEST(Ip6Address, StreamsItsText)
{
    ostringstream out;
    // Streaming uses the full form, so the mapped address keeps its ::ffff: in front.
    out << fromGroups({0x2001, 0xdb8, 0, 0, 0, 0, 0, 1}) << " " << mapped("10.0.0.1");
    EXPECT_EQ("2001:db8::1 ::ffff:10.0.0.1", text(out.str()));
}

TEST(Ip6Address, DefaultIsZero)
{
    // fromGroups builds on this: groups it is not given must already be zero.
    Ip6Address a;
    EXPECT_TRUE(a.isUnspecified());
    EXPECT_EQ("::", text(a.toString()));
}

} // namespace

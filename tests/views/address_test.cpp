/*
 * Checks the IPv4, IPv6 and MAC address convertors, and the IPv4 reader and text helpers, with
 * fixed texts and expected results. A text usually goes through validate, then parse into a plain
 * value owned by the test, then format, and the result is compared as text. Validate and parse are
 * checked separately, because a text may be refused and still be stored by parse. Networks, ranges
 * and address-with-port values are arrays of two integers passed as one pointer, so the order of
 * their elements matters.
 */
#include "foundation/ip6_address.h"
#include "foundation/vector.h"
#include "views/address_convertors.h"
#include "views/ip4_text.h"

#include "tests/views/convertor_support.h"

#include <gtest/gtest.h>

namespace {

// Turns a dotted text into the integer that the convertors work on. A text that does not read
// fails the running test without stopping it, and the start value 0 is returned.
uint32_t ip(const char* dotted)
{
    uint32_t a = 0;
    EXPECT_TRUE(readIp4Text(dotted, static_cast<uint32_t>(strlen(dotted)), &a)) << dotted;
    return a;
}

TEST(Ip4Text, LenientReaderAndTexts)
{
    // With fewer than four parts the last one fills the last byte and the gap becomes zero, so
    // "10.1.2" reads as 10.1.0.2. A leading 0x means hexadecimal and a leading 0 octal: "010"
    // gives 8, and "08" is refused because 8 is no octal digit. Blanks pass before a number but
    // not after the last one.
    struct Case {
        const char* text;
        const char* address; // null: does not read
    } cases[] = {
        {"1", nullptr},
        {"1.2", "1.0.0.2"},
        {"10.1.2", "10.1.0.2"},
        {"0x0A.1.2.3", "10.1.2.3"},
        {"010.0.0.1", "8.0.0.1"},
        {"1.2.3.256", nullptr},
        {"1.2.3.4.5", nullptr},
        {"1.2.3.", nullptr},
        {" 1.2.3.4", "1.2.3.4"},
        {"1. 2.3.4", "1.2.3.4"},
        {"1.2.3.4 ", nullptr},
        {"-1.2.3.4", nullptr},
        {"", nullptr},
        {"08.1.1.1", nullptr},
        {"1..2", nullptr},
        {"0x.1.1.1", nullptr},
    };
    for (const Case& c : cases) {
        // A start value that no row expects, so that an output left alone differs from one set to
        // zero.
        uint32_t a = 0x5A5A5A5A;
        bool reads = readIp4Text(c.text, static_cast<uint32_t>(strlen(c.text)), &a);
        EXPECT_EQ(c.address != nullptr, reads) << c.text;
        if (c.address && reads) {
            EXPECT_EQ(c.address, str(ip4Text(a))) << c.text;
        }
        if (!reads) {
            EXPECT_EQ(0x5A5A5A5Au, a) << "a text that does not read leaves the value";
        }
    }
    EXPECT_EQ("24", str(ip4PrefixText(ip("255.255.255.0"))));
    EXPECT_EQ("0", str(ip4PrefixText(0)));
    EXPECT_EQ("32", str(ip4PrefixText(0xFFFFFFFFu)));
    EXPECT_EQ("", str(ip4PrefixText(ip("255.0.255.0"))));
    EXPECT_EQ("10.0.0.0/", str(ip4NetworkText(ip("10.0.0.0"), ip("255.0.255.0"))));
}

struct Row {
    const char* text;
    bool valid;
    const char* formatted; // after parse; "-" when the value stayed
};

// Runs each row on a fresh copy of the start value, so no row depends on the one before it. The
// start value must format to a text that no refused row would store, or a stored value would pass
// for an untouched one.
template <class T> void checkRows(IConvertor* c, std::initializer_list<Row> rows, T start)
{
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(r.valid, c->validate(r.text));
        T v = start;
        std::string before = str(c->format(&v));
        c->parse(&v, r.text);
        std::string after = str(c->format(&v));
        EXPECT_EQ(r.formatted, after == before && !r.valid ? std::string("-") : after);
    }
}

TEST(AddressConvertors, Ip4FamiliesReadValidateFormat)
{
    Reference<IConvertor> address(ipAddressConvertor(false));
    checkRows<uint32_t>(
        address, {{"10.1", true, "10.0.0.1"}, {"1", false, "-"}, {"0.0.0.0", false, "0.0.0.0"}, {"x", false, "-"}},
        ip("9.9.9.9"));
    Reference<IConvertor> mask(netmaskConvertor(true));
    checkRows<uint32_t>(mask,
                        {{"24", true, "24"},
                         {"255.255.255.0", true, "24"},
                         {"33", false, "-"},
                         {"255.0.255.0", true, ""},
                         {"", false, "-"},
                         {"0", true, "0"}},
                        ip("255.255.0.0"));
    Reference<IConvertor> strictNet(networkConvertor(true, true));
    uint32_t startNet[2] = {ip("9.9.9.9"), 0xFFFFFFFFu};
    struct NetCase {
        const char* text;
        bool valid;
        const char* formatted;
    } nets[] = {
        {"10.0.0.1/8", false, "10.0.0.1/8"},
        {"10.0.0.0/8", true, "10.0.0.0/8"},
        {"10.0.0.0/", false, "9.9.9.9"},
        {"10.0.0.5", true, "10.0.0.5"},
        {"10.0.0.0/255.255.0.0", true, "10.0.0.0/16"},
        {"10.0.0.0/255.0.255.0", true, "10.0.0.0/"},
    };
    for (const NetCase& n : nets) {
        SCOPED_TRACE(n.text);
        EXPECT_EQ(n.valid, strictNet->validate(n.text));
        uint32_t v[2] = {startNet[0], startNet[1]};
        strictNet->parse(v, n.text);
        EXPECT_EQ(n.formatted, str(strictNet->format(v)));
    }
    // The tooltip applies the mask itself: .7 with /24 gives .0 to .255, although the strict
    // validate refuses such host bits. Without a slash there is no span to show.
    EXPECT_EQ("192.168.1.0 - 192.168.1.255", str(strictNet->getTooltip("192.168.1.7/24")));
    EXPECT_EQ("", str(strictNet->getTooltip("192.168.1.7")));
    // With both flags off the rules swap: host bits are accepted and the zero network is refused.
    Reference<IConvertor> nonZero(networkConvertor(false, false));
    EXPECT_FALSE(nonZero->validate("0.0.0.0/0"));
    EXPECT_TRUE(nonZero->validate("10.0.0.1/8"));
}

TEST(AddressConvertors, RangesFlowsAndOrder)
{
    Reference<IConvertor> range(ipRangeConvertor(false));
    struct Shown {
        const char* first;
        const char* last;
        const char* text;
    } shown[] = {
        {"10.0.0.0", "10.0.0.255", "10.0.0.0/24"},     {"10.0.0.1", "10.0.0.2", "10.0.0.1-10.0.0.2"},
        {"10.0.0.7", "10.0.0.7", "10.0.0.7"},          {"10.0.0.0", "10.0.0.1", "10.0.0.0/31"},
        {"0.0.0.0", "255.255.255.255", "0.0.0.0/0"},   {"10.0.0.4", "10.0.0.11", "10.0.0.4-10.0.0.11"},
        {"10.0.0.9", "10.0.0.5", "10.0.0.9-10.0.0.5"},
    };
    for (const Shown& s : shown) {
        uint32_t v[2] = {ip(s.first), ip(s.last)};
        EXPECT_EQ(s.text, str(range->format(v))) << s.first << " " << s.last;
    }
    // A prefix text widens to its whole block, so .7/24 starts at .0. A reversed range is neither
    // refused nor swapped.
    struct Read {
        const char* text;
        const char* first;
        const char* last;
    } reads[] = {{"10.0.0.7/24", "10.0.0.0", "10.0.0.255"},
                 {"10.0.0.9-10.0.0.5", "10.0.0.9", "10.0.0.5"},
                 {"10.0.0.3", "10.0.0.3", "10.0.0.3"}};
    for (const Read& r : reads) {
        uint32_t v[2] = {0, 0};
        ASSERT_TRUE(range->validate(r.text)) << r.text;
        range->parse(v, r.text);
        EXPECT_EQ(r.first, str(ip4Text(v[0])));
        EXPECT_EQ(r.last, str(ip4Text(v[1])));
    }
    EXPECT_FALSE(range->validate("10.0.0.1-"));
    EXPECT_EQ("10.0.0.0 - 10.0.0.255", str(range->getTooltip("10.0.0.7/24")));
    EXPECT_EQ("", str(range->getTooltip("10.0.0.7")));
    EXPECT_EQ("a-b", str(range->getTooltip("a-b")));

    Reference<IConvertor> flow(ipAddressAndPortConvertor());
    // Address first, port second. Port 0 counts as no port and drops the colon from the text.
    uint32_t f[2] = {ip("10.0.0.1"), 0};
    EXPECT_EQ("10.0.0.1", str(flow->format(f)));
    f[1] = 8291;
    EXPECT_EQ("10.0.0.1:8291", str(flow->format(f)));
    // What it shows reads back; a text that does not read leaves the pair.
    struct Flow {
        const char* text;
        bool reads;
        const char* address;
        uint32_t port;
    };
    const Flow flows[] = {
        {"10.0.0.1:8291", true, "10.0.0.1", 8291}, {"192.168.88.1", true, "192.168.88.1", 0},
        {"10.1:80", true, "10.0.0.1", 80},         {"10.0.0.1:65536", false, "10.0.0.2", 7},
        {"10.0.0.1:", false, "10.0.0.2", 7},       {"10.0.0.1:8x", false, "10.0.0.2", 7},
        {"host:80", false, "10.0.0.2", 7},         {"", false, "10.0.0.2", 7},
    };
    for (const Flow& c : flows) {
        EXPECT_EQ(c.reads, flow->validate(c.text)) << c.text;
        uint32_t pair[2] = {ip("10.0.0.2"), 7};
        flow->parse(pair, c.text);
        EXPECT_EQ(c.address, str(ip4Text(pair[0]))) << c.text;
        EXPECT_EQ(c.port, pair[1]) << c.text;
    }

    Reference<IConvertor> address(ipAddressConvertor(true));
    uint32_t nine = ip("9.0.0.0"), ten = ip("10.0.0.0");
    EXPECT_TRUE(address->less(&nine, &ten)) << "numeric in host order";
}

TEST(AddressConvertors, Ip6)
{
    // The two convertors differ in both flags. The first shows a mapped IPv4 address in dotted
    // form and accepts "::"; the second does neither.
    Reference<IConvertor> dotted(ip6AddressConvertor(true, true));
    Reference<IConvertor> plain(ip6AddressConvertor(false, false));
    Ip6Address v;
    dotted->parse(&v, "::ffff:10.0.0.1");
    EXPECT_EQ("10.0.0.1", str(dotted->format(&v)));
    EXPECT_EQ("::ffff:10.0.0.1", str(plain->format(&v)));
    Ip6Address w;
    EXPECT_TRUE(plain->validate("10.0.0.1"));
    plain->parse(&w, "10.0.0.1");
    EXPECT_TRUE(w == v);
    EXPECT_FALSE(plain->validate("::"));
    EXPECT_FALSE(plain->validate("0.0.0.0")) << "the mapped unspecified address is unspecified";
    EXPECT_FALSE(plain->validate("010.0.0.1")) << "the strict dotted reader";
    EXPECT_TRUE(dotted->validate("::"));
    EXPECT_EQ("non zero ipv6 address", str(plain->describe()));

    Reference<IConvertor> strict(ip6NetworkConvertor(true, true));
    EXPECT_TRUE(strict->validate("2001:db8::/32"));
    EXPECT_FALSE(strict->validate("2001:db8::1/32"));
    // The first two groups hold 32 bits, so bit 33 is the top bit of the third group, 0x8000. The
    // next value, 0x4000, is bit 34 and falls outside the prefix.
    EXPECT_TRUE(strict->validate("2001:db8:8000::/33")) << "the boundary bit lies inside the prefix";
    EXPECT_FALSE(strict->validate("2001:db8:4000::/33"));
    EXPECT_TRUE(strict->validate("2001:db8::1"));
    EXPECT_FALSE(strict->validate("2001:db8::/"));
    Ip6Address n;
    strict->parse(&n, "2001:db8::/32");
    EXPECT_EQ("2001:db8::/32", str(strict->format(&n)));
    EXPECT_EQ("2001:db8::\n2001:db8:ffff:ffff:ffff:ffff:ffff:ffff", str(strict->getTooltip("2001:db8::5/32")));
    EXPECT_EQ("", str(strict->getTooltip("2001:db8::5")));
    strict->setDefault(&n);
    EXPECT_FALSE(strict->hasValue(&n));
}

TEST(AddressConvertors, MacNetwork)
{
    Reference<IConvertor> mac(macNetworkConvertor());
    // Address bytes first, mask bytes second; the convertor takes a pointer to the pair.
    vector<unsigned char> v[2];
    ASSERT_TRUE(mac->validate("00:0c:29:ab:cd:ef"));
    mac->parse(v, "00:0c:29:ab:cd:ef");
    EXPECT_EQ("00:0C:29:AB:CD:EF", str(mac->format(v)));
    mac->parse(v, "00:0c:29:ab:cd:ef/FF:FF:FF:00:00:00");
    EXPECT_EQ("00:0C:29:AB:CD:EF/FF:FF:FF:00:00:00", str(mac->format(v)));
    EXPECT_FALSE(mac->validate("00:0c:29:ab:cd:ef/"));
    EXPECT_FALSE(mac->validate("00:0c:29:ab:cd/FF:FF:FF:00:00:00"));
    v[1].clear();
    EXPECT_EQ("00:0C:29:AB:CD:EF", str(mac->format(v))) << "an empty mask counts as all ones";
    // The category is made of the first three address bytes, 00 0C 29.
    EXPECT_EQ(0x000C29u, mac->getCategory(v));
    mac->setDefault(v);
    EXPECT_FALSE(mac->hasValue(v));
    EXPECT_EQ("MAC address/mask", str(mac->describe()));
}

} // namespace

/*
 * Tests the convertors for addresses with their optional parts, for AS numbers and for
 * communities. The address tests build a convertor from a set of allowed parts and, where needed,
 * lists of scope and table names, then run validate, parse and format against a record. Marker
 * values put into a record before parse show whether a failed read touched it. Written addresses
 * are also fed back in, so a change to the writer has to be matched by the reader.
 */
#include "foundation/member_type.h"
#include "kwt/model/static_enum.h"
#include "views/address_spec.h"
#include "views/routing_convertors.h"

#include "tests/views/convertor_support.h"

#include <gtest/gtest.h>

namespace {

const MapEntry scopeNames[] = {{5, "ether1"}, {6, "bridge"}, {0, nullptr}};
// A null name ends the list, not the number 0, which is a real table here.
const MapEntry tableNames[] = {{0, "main"}, {7, "vrf1"}, {0, nullptr}};

const uint32_t V4_PREFIX = ADDRESS_ALLOW_IP4 | ADDRESS_ALLOW_PREFIX;
const uint32_t BOTH_PREFIX = ADDRESS_ALLOW_IP4 | ADDRESS_ALLOW_IP6 | ADDRESS_ALLOW_PREFIX;
const uint32_t SCOPED = ADDRESS_ALLOW_IP4 | ADDRESS_ALLOW_IP6 | ADDRESS_ALLOW_SCOPE;
const uint32_t EVERYTHING = 0x1F7;

TEST(HostOrAddress, ReadAndWrite)
{
    Reference<IEnum> scopes(createEnum(scopeNames));
    Reference<IEnum> tables(createEnum(tableNames));
    struct Case {
        uint32_t allowed;
        const char* text;
        const char* formatted; // null: does not read
    } cases[] = {
        {V4_PREFIX, "10.0.0.1", "10.0.0.1/32"},
        {V4_PREFIX, "10.0.0.1/24", "10.0.0.1/24"},
        {V4_PREFIX, "10.0.0.1/33", nullptr},
        {V4_PREFIX, "10.0.0.1/24/24", nullptr},
        {V4_PREFIX | ADDRESS_ALLOW_HOST, "/128", nullptr}, // no IPv6: a dotted quad takes 32 at most
        {V4_PREFIX, "10.1", "10.0.0.1/32"},                // the lenient reader
        {V4_PREFIX, "10.0.0.1/", nullptr},
        {V4_PREFIX, "10.0.0.1/2x", nullptr},
        {BOTH_PREFIX, "fe80::1/64", "fe80::1/64"},
        {BOTH_PREFIX, "10.0.0.1/40", nullptr}, // a mapped address takes at most 32
        {SCOPED, "fe80::1%ether1", "fe80::1%ether1"},
        {SCOPED, "fe80::1%ether9", nullptr},
        {SCOPED, "ether1", "ether1"}, // a bare scope name formats without "%"
        {SCOPED, "10.0.0.1%bridge%bridge", nullptr},
        {ADDRESS_ALLOW_IP4 | ADDRESS_ALLOW_TABLE, "10.0.0.1@vrf1", "10.0.0.1@vrf1"},
        {ADDRESS_ALLOW_IP4 | ADDRESS_ALLOW_TABLE, "10.0.0.1@nope", nullptr},
        {ADDRESS_ALLOW_IP4, "10.0.0.1@vrf1", nullptr}, // not allowed
        {ADDRESS_ALLOW_IP4, "10.0.0.1^anything", "10.0.0.1"},
        {ADDRESS_ALLOW_IP4 | ADDRESS_ALLOW_HOST, "router.lan", "router.lan"},
        {ADDRESS_ALLOW_IP4 | ADDRESS_ALLOW_MAC, "00:0C:29:AB:CD:EF", "00:0C:29:AB:CD:EF"},
        {ADDRESS_ALLOW_IP4 | ADDRESS_ALLOW_MAC, "00:0C:29:AB:CD:EF:01", nullptr},
        {ADDRESS_ALLOW_IP4, "00:0C:29:AB:CD:EF", nullptr}, // no MAC allowed
        {ADDRESS_ALLOW_IP4 | ADDRESS_ALLOW_DISTINGUISHER, "10.0.0.1&65000:100", "10.0.0.1&65000:100"},
        {ADDRESS_ALLOW_DISTINGUISHER, "65000:100", "65000:100"},
        {ADDRESS_ALLOW_IP4 | ADDRESS_ALLOW_DISTINGUISHER, "10.0.0.1&65000", nullptr},
        {ADDRESS_ALLOW_IP4, "", ""},
        {EVERYTHING, "fe80::1/64%ether1@vrf1&1:2", "fe80::1/64%ether1@vrf1&1:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reference<IConvertor> conv(addressConvertor(c.allowed, scopes, tables));
        EXPECT_EQ(c.formatted != nullptr, conv->validate(c.text));
        AddressSpec spec;
        spec.hostName = "unchanged";
        conv->parse(&spec, c.text);
        if (c.formatted) {
            EXPECT_EQ(c.formatted, str(conv->format(&spec)));
        } else {
            EXPECT_EQ("unchanged", str(spec.hostName)) << "a text that does not read leaves the record";
        }
    }
}

// Records the writer once printed as "::" read back as something else: a
// MAC lost, a prefix of 128 made up, a mapped address given /128.
TEST(HostOrAddress, WrittenTextsReadBackTheSame)
{
    Reference<IEnum> scopes(createEnum(scopeNames));
    // formatted may differ from text: the mapped address comes back as plain IPv4 with /32. "::"
    // gets /128 while "::/0" keeps its 0, so a prefix of 0 is not the same as none.
    struct Case {
        uint32_t allowed;
        const char* text;
        const char* formatted;
    } cases[] = {
        {ADDRESS_ALLOW_IP4 | ADDRESS_ALLOW_PREFIX | ADDRESS_ALLOW_MAC, "00:0C:29:AB:CD:EF", "00:0C:29:AB:CD:EF"},
        {SCOPED | ADDRESS_ALLOW_PREFIX, "ether1", "ether1"},
        {BOTH_PREFIX, "::ffff:10.0.0.1", "10.0.0.1/32"},
        {BOTH_PREFIX, "::", "::/128"},
        {BOTH_PREFIX, "::/0", "::/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reference<IConvertor> conv(addressConvertor(c.allowed, scopes, nullptr));
        ASSERT_TRUE(conv->validate(c.text));
        AddressSpec spec;
        conv->parse(&spec, c.text);
        string shown = conv->format(&spec);
        EXPECT_EQ(c.formatted, str(shown));
        // The second round starts from the written text and a new record, so nothing left from the
        // first parse can hide a loss.
        ASSERT_TRUE(conv->validate(shown));
        AddressSpec again;
        conv->parse(&again, shown);
        EXPECT_EQ(str(shown), str(conv->format(&again)));
    }
}

TEST(HostOrAddress, EmptyRecordsAndNames)
{
    Reference<IEnum> scopes(createEnum(scopeNames));
    Reference<IEnum> tables(createEnum(tableNames));
    Reference<IConvertor> both(addressConvertor(BOTH_PREFIX, nullptr, nullptr));
    AddressSpec empty;
    // A record that was never filled differs from one read from "::", which is written as "::/128"
    // in the test before.
    EXPECT_EQ("", str(both->format(&empty))) << "\"::\" is shown as nothing";
    EXPECT_FALSE(both->hasValue(&empty));
    Reference<IConvertor> scoped(addressConvertor(SCOPED | ADDRESS_ALLOW_TABLE, scopes, tables));
    AddressSpec unknown;
    // The first octet is in the lowest byte: 0x0A, 0, 0, 1 gives 10.0.0.1.
    unknown.address.setV4(Ip4Address(0x0100000A));
    // Neither number is in its list. The unknown scope is written as "*" and its number, but the
    // unknown table as "main", so the 42 cannot be seen in the text.
    unknown.scope = 99;
    unknown.routingTable = 42;
    EXPECT_EQ("10.0.0.1%*99@main", str(scoped->format(&unknown)));
    EXPECT_TRUE(scoped->hasValue(&unknown));
    scoped->clear(&unknown);
    EXPECT_FALSE(scoped->hasValue(&unknown));
    EXPECT_EQ("address", str(scoped->describe()));
    EXPECT_EQ(nullptr, scoped->notifier()) << "fixed lists have no notifier";

    AddressSpec a, b;
    a.hostName = "alpha";
    b.hostName = "beta";
    EXPECT_TRUE(both->less(&a, &b));
    EXPECT_FALSE(both->less(&b, &a));
    AddressSpec noPrefix, prefix;
    prefix.prefix = 8;
    EXPECT_TRUE(both->less(&noPrefix, &prefix)) << "none sorts first as a signed 16-bit number";
}

TEST(HostOrAddress, RouteDistinguishers)
{
    // The first number sets the limit of the second. Up to 65535 the second may take 32 bits; a
    // larger number, one marked "L" or a dotted address leaves it 16 bits, so "65536:65535" is
    // valid and "65536:70000" is not.
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"65000:4294967295", true},
        {"65536:70000", false},
        {"65536:65535", true},
        {"65000L:100", true},
        {"65000L:70000", false},
        {"10.0.0.1:70000", false},
        {"10.0.0.1:100", true},
        {"0x10:5", true},
        {"1:", false},
        {":1", false},
        {"1:2x", false},
        {"12", false},
        {"010.0.0.1:5", false}, // neither a number nor a strict dotted address
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, isRouteDistinguisher(c.text, static_cast<uint32_t>(strlen(c.text)))) << c.text;
}

TEST(AsAndCommunity, ReadersAndTexts)
{
    Reference<IConvertor> as(asNumberConvertor());
    // The dotted form is high * 65536 + low, so "1.10" is 65546, and each half must fit in 16
    // bits. A missing low half is 0, and an empty text reads as 0. The value 7 in a row means that
    // parse wrote nothing.
    struct Case {
        const char* text;
        bool valid;
        uint32_t value;
    } cases[] = {{"65000", true, 65000}, {"1.10", true, 65546}, {"1.65536", false, 7}, {"65536.1", false, 7},
                 {"1.", true, 65536},    {"", true, 0},         {"1.2.3", false, 7},   {"x", false, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.valid, as->validate(c.text)) << c.text;
        uint32_t v = 7;
        as->parse(&v, c.text);
        EXPECT_EQ(c.value, v) << c.text;
    }
    uint32_t dotted = 65546, zero = 0;
    // The writer uses the plain number, so a text entered with a dot does not come back that way.
    EXPECT_EQ("65546", str(as->format(&dotted)));
    EXPECT_FALSE(as->hasValue(&zero));
    EXPECT_EQ("AS number or 2 numbers seperated with dot", str(as->describe()));

    static const MapEntry names[] = {{65281, "no-export"}, {0, nullptr}};
    Reference<IConvertor> community(communityConvertor(createEnum(names)));
    // A text that does not read sets the pair to 0:0 instead of leaving the 9s, unlike the AS
    // number above. "70000:1" reads and is written, but validate refuses it because 70000 does not
    // fit in 16 bits. A missing second number is 0.
    struct Community {
        const char* text;
        bool valid;
        const char* formatted;
    } communities[] = {
        {"100:200", true, "100:200"},     {"70000:1", false, "70000:1"}, {"1:2:3", false, "0:0"},
        {"no-export", true, "no-export"}, {"bogus", false, "0:0"},       {"5:", true, "5:0"},
    };
    for (const Community& c : communities) {
        EXPECT_EQ(c.valid, community->validate(c.text)) << c.text;
        NumberPair p = {9, 9};
        community->parse(&p, c.text);
        EXPECT_EQ(c.formatted, str(community->format(&p))) << c.text;
    }
    NumberPair named = {65281, 5};
    EXPECT_EQ("no-export", str(community->format(&named))) << "the name wins over a second number";
    EXPECT_TRUE(community->validate("65281:70000")) << "a named first number makes it valid";
    // A community has no default to write: setDefault leaves the first number at 1.
    NumberPair keep = {1, 2};
    community->setDefault(&keep);
    EXPECT_EQ(1u, keep.first);
}

} // namespace

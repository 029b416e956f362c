/*
 * Checks how MAC address texts become six bytes and back, using a converter made with or without
 * permission for the all-zero address. The table test runs each text through validate and then
 * parse, and expects the two to agree. The last test compares an empty value, six zero bytes and a
 * real address in formatting, ordering and grouping.
 */
#include "views/mac_address_convertor.h"

#include "foundation/vector.h"
#include "tests/views/convertor_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef vector<unsigned char> Bytes;

Bytes bytes(std::initializer_list<unsigned char> list)
{
    Bytes b;
    for (unsigned char c : list)
        b.add(c);
    return b;
}

std::vector<unsigned char> std_bytes(const Bytes& b) { return std::vector<unsigned char>(b.begin(), b.end()); }

struct TextCase {
    const char* text;
    bool valid;
    std::vector<unsigned char> value;
};

TEST(MacAddressConvertor, ReadsWhatTheLoaderAccepts)
{
    // A group may have one digit, so "0:c:29" reads as 00 0C 29. One separator may trail but none
    // may lead, and an empty text is read as six zero bytes.
    const TextCase cases[] = {
        {"00:0C:29:AB:CD:EF", true, {0x00, 0x0C, 0x29, 0xAB, 0xCD, 0xEF}},
        {"00-0c-29-ab-cd-ef", true, {0x00, 0x0C, 0x29, 0xAB, 0xCD, 0xEF}},
        {"000c29abcdef", true, {0x00, 0x0C, 0x29, 0xAB, 0xCD, 0xEF}},
        {"0:c:29:ab:cd:ef", true, {0x00, 0x0C, 0x29, 0xAB, 0xCD, 0xEF}},
        {"00:0c:29:ab:cd:ef:", true, {0x00, 0x0C, 0x29, 0xAB, 0xCD, 0xEF}}, // trailing separator
        {" 00 : 0c:29:ab:cd:ef ", true, {0x00, 0x0C, 0x29, 0xAB, 0xCD, 0xEF}},
        {"", true, {0, 0, 0, 0, 0, 0}},
        {"00:0c:29:ab:cd", false, {}},     // five groups
        {"00::0c:29:ab:cd:ef", false, {}}, // two separators in a row
        {":00:0c:29:ab:cd:ef", false, {}},
        {"00.0c.29.ab.cd.ef", false, {}}, // dots are not separators here
        {"00:0c:29:ab:cd:ef:01", false, {}},
        {"00:0c:29:ab:cd:eg", false, {}},
    };
    Reference<IConvertor> c(macAddressConvertor(true));
    for (const TextCase& t : cases) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(t.valid, c->validate(t.text));
        // A single byte of 9 cannot result from a parsed address, so it shows whether parse wrote
        // anything.
        Bytes value = bytes({9});
        c->parse(&value, t.text);
        if (t.valid) {
            EXPECT_EQ(t.value, std_bytes(value));
        } else {
            EXPECT_EQ(std::vector<unsigned char>{9}, std_bytes(value)) << "a rejected text leaves the value";
        }
    }
}

TEST(MacAddressConvertor, ZeroAllowedFlag)
{
    Reference<IConvertor> strict(macAddressConvertor(false));
    Reference<IConvertor> lenient(macAddressConvertor(true));
    EXPECT_FALSE(strict->validate("00:00:00:00:00:00"));
    // The empty text is refused here because it stands for the all-zero address.
    EXPECT_FALSE(strict->validate(""));
    EXPECT_TRUE(lenient->validate("00:00:00:00:00:00"));
    EXPECT_TRUE(strict->validate("00:00:00:00:00:01"));
}

TEST(MacAddressConvertor, FormatOrderAndCategories)
{
    Reference<IConvertor> c(macAddressConvertor(true));
    Bytes mac = bytes({0x00, 0x0C, 0x29, 0xAB, 0xCD, 0xEF});
    Bytes empty;
    Bytes zero;
    // This makes six zero bytes, which is not the same as the empty value above: one prints as
    // zeros, the other as XX groups.
    c->setDefault(&zero);
    EXPECT_EQ("00:0C:29:AB:CD:EF", str(c->format(&mac)));
    EXPECT_EQ("XX:XX:XX:XX:XX:XX", str(c->format(&empty)));
    EXPECT_EQ("00:00:00:00:00:00", str(c->format(&zero)));
    EXPECT_TRUE(c->hasValue(&mac));
    EXPECT_FALSE(c->hasValue(&zero));
    EXPECT_FALSE(c->hasValue(&empty));
    // The order is empty, then all zeros, then the real address, and a value is not less than
    // itself.
    EXPECT_TRUE(c->less(&empty, &zero));
    EXPECT_FALSE(c->less(&empty, &empty));
    EXPECT_TRUE(c->less(&zero, &mac));
    EXPECT_FALSE(c->less(&mac, &zero));
    // The category is the first three bytes as one number: 00, 0C and 29 give 0x000C29.
    EXPECT_EQ(0x000C29u, c->getCategory(&mac));
    EXPECT_EQ("00:0C:29...", str(c->getCategoryName(&mac)));
    EXPECT_EQ("", str(c->getCategoryName(&empty)));
    EXPECT_EQ("MAC address", str(c->describe()));
    EXPECT_EQ(nullptr, c->notifier());
    EXPECT_EQ(static_cast<IConvertor*>(c.get()), c->cast(210));
    EXPECT_EQ(nullptr, c->cast(200));
    // A copy is cleared, so the original address stays intact.
    Bytes cleared = mac;
    c->clear(&cleared);
    EXPECT_EQ(std_bytes(zero), std_bytes(cleared)) << "clear is setDefault";
}

} // namespace

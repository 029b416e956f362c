// wavor4's card-aware cores and the scan list convertor as case tables:
// the bands a card offers, a band's frequency list, chain names, and the
// scan list's text round trip, and the tx power pairs. Lists come from the device and are read
// within their length (odd frequency lists, short names lists).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/wavor4/card_facts.h"
#include "plugins/wavor4/scan_list_convertor.h"
#include "plugins/wavor4/tx_power_field.h"
#include "plugins/wavor4/tx_power_pairs.h"
#include "tests/plugins/plugin_test_support.h"

using namespace plugin_test;

namespace {

// Copies by iterator range into a std::vector, so every list comparison below is between two
// std::vectors and a mismatch prints both lists in full.
std::vector<unsigned int> toStd(const pw::vector<unsigned int>& from)
{
    return std::vector<unsigned int>(from.begin(), from.end());
}

// The way back, one push_back at a time. It builds inputs and also fills output lists with old
// numbers, so a function that appends instead of replacing fails its case.
pw::vector<unsigned int> toPlugin(const std::vector<unsigned int>& from)
{
    pw::vector<unsigned int> out;
    for (unsigned int v : from)
        out.push_back(v);
    return out;
}

// One row of the band table. Bit n of bands stands for band n, and expected is compared in order,
// so the place of an extra band counts as well as its presence.
struct BandCase {
    const char* what;
    uint32_t bands;
    // The first flag alone decides band 100: with {false, true, true}, bits 0 and 3 give {0, 3}.
    // No row sets the other two flags differently from each other, so the table does not tell them
    // apart.
    pw::CardBandNames named;
    std::vector<unsigned int> expected;
};

// Bands come out in bit order, with each extra directly after the band it belongs to. Bits 0 and 3
// give 0, 3, 100, while bit 3 without bit 0 gives no 100. The 11n extras cross over: 102 follows 9
// and 101 follows 10, the same pairing the frequency list table below uses.
TEST(Wavor4CardFacts, BandsFollowTheCardsBitsAndTheNamedExtras)
{
    const pw::CardBandNames all = {true, true, true};
    const pw::CardBandNames none = {false, false, false};
    const BandCase cases[] = {
        {"bits 0 and 3 add only-G after 3", (1u << 0) | (1u << 3), all, {0, 3, 100}},
        {"bit 3 alone: the list does not start with B", 1u << 3, all, {3}},
        {"bits 9 and 10 add only-N after each", (1u << 9) | (1u << 10), all, {9, 102, 10, 101}},
        {"extras the base does not name are left out",
         (1u << 0) | (1u << 3) | (1u << 9) | (1u << 10),
         none,
         {0, 3, 9, 10}},
        {"only-G needs its own name", (1u << 0) | (1u << 3), {false, true, true}, {0, 3}},
        {"no bands, no list", 0, all, {}},
        {"bit 31 is a band too", (1u << 1) | (1u << 31), all, {1, 31}},
    };
    for (const BandCase& c : cases) {
        pw::vector<unsigned int> out;
        out.push_back(77); // the list is replaced, not appended to
        pw::listCardBands(c.bands, c.named, out);
        EXPECT_EQ(toStd(out), c.expected) << c.what;
    }
}

// Extras share the list of their base band: 100 with 3, 102 with 9, 101 with 10. The numbers 11,
// 99 and 103 sit just outside the two known ranges, 0 to 10 and 100 to 102, and must give null,
// not a neighbour's list.
TEST(Wavor4CardFacts, EachBandReadsItsFrequencyList)
{
    const struct {
        unsigned int band;
        const char* list;
    } cases[] = {
        {0, "freq-2GHz"},       {1, "freq-5GHz"},         {2, "freq-5GHz-turbo"}, {3, "freq-2GHz-g"},
        {100, "freq-2GHz-g"},   {4, "freq-2GHz-g-turbo"}, {5, "freq-5GHz-10MHz"}, {6, "freq-5GHz-5MHz"},
        {7, "freq-2GHz-10MHz"}, {8, "freq-2GHz-5MHz"},    {9, "freq-5GHz-11n"},   {102, "freq-5GHz-11n"},
        {10, "freq-2GHz-11n"},  {101, "freq-2GHz-11n"},   {11, nullptr},          {99, nullptr},
        {103, nullptr},         {0xFFFFFFFFu, nullptr},
    };
    for (const auto& c : cases) {
        const char* list = pw::bandFrequencyList(c.band);
        // EXPECT_STREQ compares the characters and accepts null on either side, so the null rows
        // need no branch of their own.
        EXPECT_STREQ(list, c.list) << "band " << c.band;
    }
}

// The numbers at even positions are kept. In {5180, 0, 5200} positions 0 and 2 are taken, although
// the second has no partner. The tx power pairs further down treat an odd tail the other way and
// ignore it.
TEST(Wavor4CardFacts, FrequenciesAreThePairsFirstNumbersWithinTheList)
{
    const struct {
        const char* what;
        std::vector<unsigned int> values;
        std::vector<unsigned int> expected;
    } cases[] = {
        {"pairs", {2412, 1, 2437, 0, 2462, 1}, {2412, 2437, 2462}},
        {"a lone last number counts", {5180, 0, 5200}, {5180, 5200}},
        {"a list of one", {5745}, {5745}},
        {"an empty list", {}, {}},
    };
    for (const auto& c : cases) {
        pw::vector<unsigned int> out;
        // The list is read from its own copy: past its end lies nothing.
        std::vector<unsigned int> exact(c.values);
        // The empty case passes an explicit null with length 0, since data() of an empty vector
        // may or may not be null. The reader must therefore check the length before it touches the
        // pointer.
        pw::listPairFirsts(exact.empty() ? nullptr : exact.data(), static_cast<uint32_t>(exact.size()), out);
        EXPECT_EQ(toStd(out), c.expected) << c.what;
    }
}

// The result says whether some chain holds the value; the text also needs a name at that index.
// Chains {1, 2} with the single name "a" and value 2 match at index 1, so the call returns true
// with an empty text.
TEST(Wavor4CardFacts, ChainNamesReadTheNamesListWithinItsLength)
{
    // Longer than the limit, so the cut is certain: "0 (" takes 3 characters and 124 of the name
    // fill up 127, which leaves no room for the closing bracket.
    const std::string longName(300, 'x');
    const struct {
        const char* what;
        std::vector<unsigned int> chains;
        std::vector<std::string> names;
        unsigned int value;
        bool named;
        std::string expected;
    } cases[] = {
        {"the index and the name", {1, 2}, {"a", "b"}, 2, true, "1 (b)"},
        {"the first index holding the value", {4, 4}, {"a", "b"}, 4, true, "0 (a)"},
        {"a names list shorter than the chains gives an empty text", {1, 2}, {"a"}, 2, true, ""},
        {"no names at all", {1}, {}, 1, true, ""},
        {"a value no chain holds has no name", {1, 2}, {"a", "b"}, 3, false, ""},
        {"no chains", {}, {"a"}, 0, false, ""},
        {"a long name is cut at 127 characters", {7}, {longName}, 7, true, "0 (" + longName.substr(0, 124)},
    };
    for (const auto& c : cases) {
        pw::vector<pw::string> names;
        for (const std::string& n : c.names)
            names.push_back(pw::string(n.c_str()));
        // A non-empty start shows that a match without a name clears the text and does not merely
        // leave it alone.
        pw::string out("unchanged");
        bool named = pw::chainName(toPlugin(c.chains), names, c.value, out);
        EXPECT_EQ(named, c.named) << c.what;
        // Without a match only the return value is checked; the table makes no promise about the
        // text then.
        if (c.named) {
            EXPECT_EQ(std::string(out.c_str()), c.expected) << c.what;
            EXPECT_LE(out.length(), 127u) << c.what;
        }
    }
}

// The value is a flat list of low and high ends, so a single frequency is stored as an equal pair
// and "default" as 0, 7000. "5180-5180" therefore comes back as "5180". The largest 32-bit number,
// 4294967295, parses, and one more is refused instead of wrapping to 0.
TEST(Wavor4ScanList, TextsRoundTripOrAreRefusedWhole)
{
    const struct {
        const char* text;
        bool parses;
        std::vector<unsigned int> pairs;
        const char* formatted;
    } cases[] = {
        {"default", true, {0, 7000}, "default"},
        {"2412-2462,5180", true, {2412, 2462, 5180, 5180}, "2412-2462,5180"},
        {"default,5180-5320", true, {0, 7000, 5180, 5320}, "default,5180-5320"},
        {"5180-5180", true, {5180, 5180}, "5180"},
        {"4294967295", true, {0xFFFFFFFFu, 0xFFFFFFFFu}, "4294967295"},
        {"2412,bogus", false, {}, ""},
        {"2412,", false, {}, ""},
        {"", false, {}, ""},
        {"2412-", false, {}, ""},
        {"-2412", false, {}, ""},
        {"24a2", false, {}, ""},
        {"4294967296", false, {}, ""},
        {"Default", false, {}, ""},
        {"2412 ,5180", false, {}, ""},
    };
    pw::ScanListConvertor convertor;
    EXPECT_STREQ(convertor.name(), "scan list");
    for (const auto& c : cases) {
        // Four old numbers that must vanish either way: a good text replaces them and a refused
        // one leaves the list empty, which then formats as "".
        pw::vector<unsigned int> value = toPlugin({1, 2, 3, 4});
        EXPECT_EQ(convertor.validate(c.text), c.parses) << c.text;
        EXPECT_EQ(convertor.fromString(c.text, &value), c.parses) << c.text;
        EXPECT_EQ(toStd(value), c.pairs) << c.text << ": a refused text leaves nothing of its good pieces";
        EXPECT_STREQ(convertor.toString(&value).c_str(), c.formatted) << c.text;
    }
}

// A pair starting at 0 prints as "default" whatever its upper end, as {0, 5} shows. Only a list of
// exactly one such pair counts as not set: the same pair twice, or an empty list, is set. A
// reversed range is printed as stored, not swapped.
TEST(Wavor4ScanList, FormatIsSetResetAndCompare)
{
    pw::ScanListConvertor convertor;
    const struct {
        std::vector<unsigned int> pairs;
        const char* formatted;
        bool isSet;
    } cases[] = {
        {{0, 7000}, "default", false},
        {{0, 5}, "default", false},
        {{0, 7000, 0, 7000}, "default,default", true},
        {{2412, 2462, 7}, "2412-2462", true}, // a lone tail is not a pair
        {{}, "", true},
        {{2462, 2412}, "2462-2412", true},
    };
    for (const auto& c : cases) {
        pw::vector<unsigned int> value = toPlugin(c.pairs);
        EXPECT_STREQ(convertor.toString(&value).c_str(), c.formatted);
        EXPECT_EQ(convertor.isSet(&value), c.isSet) << c.formatted;
    }

    pw::vector<unsigned int> value = toPlugin({2412, 2462});
    convertor.resetToDefault(&value);
    EXPECT_EQ(toStd(value), (std::vector<unsigned int>{0, 7000}));
    EXPECT_FALSE(convertor.isSet(&value));

    pw::vector<unsigned int> low = toPlugin({2412, 2462});
    pw::vector<unsigned int> high = toPlugin({5180, 5180});
    // The comparison is a strict less-than: true one way, false the other, and false for a list
    // against itself, as a sort order requires.
    EXPECT_TRUE(convertor.compare(&low, &high));
    EXPECT_FALSE(convertor.compare(&high, &low));
    EXPECT_FALSE(convertor.compare(&low, &low));
}

} // namespace

namespace {

// Builds the expected sixteen powers from the few that are not zero. The index is not checked
// here, so callers must keep it below 16.
std::vector<unsigned int> powersWith(std::initializer_list<std::pair<unsigned int, unsigned int>> set)
{
    std::vector<unsigned int> powers(16, 0);
    for (const auto& p : set)
        powers[p.first] = p.second;
    return powers;
}

// Each pair is a rate index and its power. For {15, 9, 16, 8} the 9 lands at index 15 and the 8 is
// dropped, as 16 is past the end.
TEST(Wavor4TxPower, PairsFromTheDeviceFillSixteenRatesWithinTheArray)
{
    const struct {
        const char* what;
        std::vector<unsigned int> values;
        std::vector<unsigned int> powers;
    } cases[] = {
        {"index 20 is dropped", {2, 17, 20, 5}, powersWith({{2, 17}})},
        {"index 15 is the last rate", {15, 9, 16, 8}, powersWith({{15, 9}})},
        {"an odd tail is ignored", {0, 20, 3}, powersWith({{0, 20}})},
        {"a later pair wins", {4, 1, 4, 2}, powersWith({{4, 2}})},
        {"no pairs give sixteen zeros", {}, powersWith({})},
        {"one number is no pair", {7}, powersWith({})},
    };
    for (const auto& c : cases) {
        std::vector<unsigned int> exact(c.values);
        // Three old numbers: the result must have exactly sixteen entries and none of these.
        pw::vector<unsigned int> powers = toPlugin({1, 2, 3});
        pw::readTxPowerPairs(exact.empty() ? nullptr : exact.data(), static_cast<uint32_t>(exact.size()), powers);
        EXPECT_EQ(toStd(powers), c.powers) << c.what;
    }
}

// The reverse of the reader: indexes 0 to 15 are walked in order, stopping at a shorter vector's
// end, and a zero power is skipped. In the seventeen-entry row index 0 sends {0, 1}, while the 4
// at index 16 is left out.
TEST(Wavor4TxPower, OnlyPowersThatAreSetAreSent)
{
    const struct {
        const char* what;
        std::vector<unsigned int> powers;
        std::vector<unsigned int> pairs;
    } cases[] = {
        {"sixteen zeros send an empty array", powersWith({}), {}},
        {"set powers in index order", powersWith({{9, 3}, {2, 17}}), {2, 17, 9, 3}},
        {"a short vector is read within its length", {0, 5}, {1, 5}},
        {"powers past the sixteenth are not rates", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, {0, 1}},
    };
    for (const auto& c : cases) {
        pw::vector<unsigned int> pairs = toPlugin({8, 8});
        pw::writeTxPowerPairs(toPlugin(c.powers), pairs);
        EXPECT_EQ(toStd(pairs), c.pairs) << c.what;
    }
}

// The field moves the powers through the device's message under its own
// key: what it reads and what it sends, and a message without the field.
TEST(Wavor4TxPower, TheFieldReadsAndWritesTheMessagesPairs)
{
    // The key joins the array type with the field's number. The test builds it independently, so a
    // change of the field's key fails here.
    const uint32_t key = pw::nv::TYPE_U32_ARRAY | 0x8B0;
    pw::TxPowerField field;
    // What is sent can differ from what came in, because it is rebuilt from the sixteen powers:
    // {2, 17, 20, 5} goes back as {2, 17}.
    const struct {
        const char* what;
        std::vector<unsigned int> wire;
        std::vector<unsigned int> powers;
        std::vector<unsigned int> sent;
    } cases[] = {
        {"index 20 is dropped", {2, 17, 20, 5}, powersWith({{2, 17}}), {2, 17}},
        {"zeros send an empty array", {3, 0}, powersWith({}), {}},
        {"an odd tail is ignored", {1, 4, 6}, powersWith({{1, 4}}), {1, 4}},
    };
    for (const auto& c : cases) {
        pw::nv::message from;
        from.setU32Array(key, toPlugin(c.wire));
        EXPECT_TRUE(field.holds(from)) << c.what;
        pw::vector<unsigned int> powers = toPlugin({9, 9});
        field.read(from, &powers);
        EXPECT_EQ(toStd(powers), c.powers) << c.what;
        pw::nv::message to;
        field.write(&powers, to);
        // With every power zero the array is still written, only empty; the field is not left out
        // of the message.
        EXPECT_TRUE(to.hasArray(key)) << c.what;
        EXPECT_EQ(toStd(to.getU32Array(key)), c.sent) << c.what;
    }
    pw::nv::message other;
    // Same array type but another number, so the field has to match the whole key and not just the
    // type.
    other.setU32Array(pw::nv::TYPE_U32_ARRAY | 0xC4E, toPlugin({2, 17}));
    // Neither emptied nor resized to sixteen: a read that finds no field must not touch the value.
    pw::vector<unsigned int> kept = toPlugin({5, 6});
    EXPECT_FALSE(field.holds(other));
    field.read(other, &kept);
    EXPECT_EQ(toStd(kept), (std::vector<unsigned int>{5, 6})) << "a message without the field leaves the value";
}

} // namespace

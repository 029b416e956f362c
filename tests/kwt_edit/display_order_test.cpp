// The combo box's display order over enumerations of 0, 1, 25 and thousands
// of values: sorting, stepping, first-letter cycling and the name match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kwt/widget/display_order.h"

namespace {

const uint32_t NONE = DisplayOrder::NONE;

struct Entry {
    uint32_t value;
    std::string name;
};

DisplayOrder orderOf(const std::vector<Entry>& entries, bool sorted)
{
    vector<uint32_t> values;
    vector<string> names;
    for (const Entry& e : entries) {
        values.add(e.value);
        names.add(string(e.name.data(), static_cast<uint32_t>(e.name.size())));
    }
    DisplayOrder order;
    order.build(values, names, sorted);
    return order;
}

std::vector<uint32_t> shown(const DisplayOrder& order)
{
    std::vector<uint32_t> out;
    for (uint32_t p = 0; p < order.count(); ++p)
        out.push_back(order.valueAt(p));
    return out;
}

// Values 100, 101, ... named by the letters of the alphabet backwards.
std::vector<Entry> alphabetBackwards(int n)
{
    std::vector<Entry> out;
    for (int i = 0; i < n; ++i)
        out.push_back({static_cast<uint32_t>(100 + i), std::string(1, static_cast<char>('z' - i)) + "-name"});
    return out;
}

} // namespace

TEST(DisplayOrder, SortedByNameKeepsEqualNamesInEnumerationOrder)
{
    // Signed byte order: a byte from 128 up sorts before ASCII; a shorter
    // prefix first; an embedded zero is part of the name.
    std::vector<Entry> entries = {
        {1, "beta"}, {2, "alpha"}, {3, "beta"}, {4, "\xC3\xA9t\xC3\xA9"}, {5, "al"}, {6, std::string("a\0z", 3)},
        {7, ""},     {8, "beta"},
    };
    EXPECT_EQ(shown(orderOf(entries, false)), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(shown(orderOf(entries, true)), (std::vector<uint32_t>{7, 4, 6, 5, 2, 1, 3, 8}));
}

TEST(DisplayOrder, SortAgreesWithAStableReferenceOnManyNames)
{
    // Thousands of names with many repeats, against std::stable_sort.
    std::vector<Entry> entries;
    uint32_t seed = 12345;
    for (uint32_t i = 0; i < 5000; ++i) {
        seed = seed * 1103515245u + 12345u;
        entries.push_back({i * 7, "ether" + std::to_string((seed >> 16) % 700)});
    }
    std::vector<Entry> reference = entries;
    std::stable_sort(reference.begin(), reference.end(), [](const Entry& a, const Entry& b) {
        return compareText(textref(a.name.data(), a.name.size()), textref(b.name.data(), b.name.size())) < 0;
    });
    std::vector<uint32_t> expected;
    for (const Entry& e : reference)
        expected.push_back(e.value);
    EXPECT_EQ(shown(orderOf(entries, true)), expected);
}

TEST(DisplayOrder, SteppingStopsAtTheEndsAndOverSizes)
{
    struct Case {
        int size;
        uint32_t current;
        int delta;
        uint32_t expected;
    };
    const Case cases[] = {
        {0, NONE, 1, NONE},   {0, 5, -20, NONE},      {1, NONE, 1, 100},     {1, 100, 1, 100},    {1, 100, -1, 100},
        {25, NONE, 1, 100},   {25, NONE, -1, 100},    {25, 100, -1, 100},    {25, 100, 1, 101},   {25, 110, 20, 124},
        {25, 123, 1, 124},    {25, 124, 1, 124},      {25, 124, -20, 104},   {25, 103, -20, 100}, {25, 999, 1, NONE},
        {3000, 100, 20, 120}, {3000, 3095, 20, 3099}, {3000, 3099, 1, 3099},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " values from " << c.current << " by " << c.delta);
        std::vector<Entry> entries;
        for (int i = 0; i < c.size; ++i)
            entries.push_back({static_cast<uint32_t>(100 + i), "v" + std::to_string(i)});
        DisplayOrder order = orderOf(entries, false);
        EXPECT_EQ(order.step(c.current, c.delta), c.expected);
    }
    DisplayOrder empty = orderOf({}, true);
    EXPECT_EQ(empty.first(), NONE);
    EXPECT_EQ(empty.last(), NONE);
    DisplayOrder sorted = orderOf(alphabetBackwards(25), true);
    // Sorted, the display order runs from 'b' (value 124) to 'z' (value 100).
    EXPECT_EQ(sorted.first(), 124u);
    EXPECT_EQ(sorted.last(), 100u);
    EXPECT_EQ(sorted.step(124, 1), 123u);
    EXPECT_EQ(sorted.step(101, 1), 100u);
}

TEST(DisplayOrder, FirstLetterCyclesThroughMatchingNamesAndWraps)
{
    std::vector<Entry> entries = {
        {10, "eth1"}, {11, "bridge"}, {12, "eth2"}, {13, "Eth3"}, {14, "vlan"}, {15, "eth4"}, {16, "wlan"},
    };
    DisplayOrder order = orderOf(entries, false);
    // Repeated e: 10, 12, 15, then round to 10; 'E' is another byte.
    uint32_t v = NONE;
    std::vector<uint32_t> seen;
    for (int i = 0; i < 4; ++i) {
        v = order.nextWithInitial(v, 'e');
        seen.push_back(v);
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{10, 12, 15, 10}));
    EXPECT_EQ(order.nextWithInitial(NONE, 'E'), 13u);
    // A letter no name begins with finds nothing.
    EXPECT_EQ(order.nextWithInitial(12, 'x'), NONE);
    // Only the current value's name begins with it: nothing else is found,
    // so the value stays.
    EXPECT_EQ(order.nextWithInitial(11, 'b'), NONE);
    // Without a current value (or an unknown one) the last value is found too.
    EXPECT_EQ(order.nextWithInitial(NONE, 'w'), 16u);
    EXPECT_EQ(order.nextWithInitial(999, 'w'), 16u);
    // Sorted: the search follows the display order.
    DisplayOrder sorted = orderOf(entries, true);
    EXPECT_EQ(sorted.nextWithInitial(NONE, 'e'), 10u);
    EXPECT_EQ(sorted.nextWithInitial(10, 'e'), 12u);
    // Empty names and an empty enumeration match nothing.
    EXPECT_EQ(orderOf({{1, ""}}, false).nextWithInitial(NONE, '\0'), NONE);
    EXPECT_EQ(orderOf({}, false).nextWithInitial(NONE, 'a'), NONE);
}

TEST(DisplayOrder, MatchFindsTheFirstExactNameInEnumerationOrder)
{
    std::vector<Entry> entries = {
        {5, "zeta"}, {6, "alpha"}, {7, std::string("al\0pha", 6)}, {8, "alpha"}, {9, "Alpha"},
    };
    for (bool sorted : {false, true}) {
        DisplayOrder order = orderOf(entries, sorted);
        EXPECT_EQ(order.match("alpha"), 6u);
        EXPECT_EQ(order.match(textref("al\0pha", 6)), 7u);
        EXPECT_EQ(order.match("al"), NONE);
        EXPECT_EQ(order.match("ALPHA"), NONE);
        EXPECT_EQ(order.match(""), NONE);
    }
}

TEST(DisplayOrder, HighlightStaysOnItsValueOrItsPosition)
{
    DisplayOrder order = orderOf({{1, "a"}, {2, "b"}, {3, "c"}}, false);
    EXPECT_EQ(order.keptPosition(3, 0), 2u);
    EXPECT_EQ(order.keptPosition(9, 1), 1u);
    EXPECT_EQ(order.keptPosition(9, 7), 2u);
    EXPECT_EQ(order.keptPosition(1, NONE), NONE);
    EXPECT_EQ(orderOf({}, false).keptPosition(1, 0), NONE);
}

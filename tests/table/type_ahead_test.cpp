// The column chooser's type-ahead: which name a typed prefix reaches, and
// when the prefix starts anew.
#include <gtest/gtest.h>

#include <vector>

#include "kwt/table/column_type_ahead.h"

namespace {

TEST(PrefixScore, CountsPrefixCharactersMatchedIgnoringCaseAndSkippedSpaces)
{
    struct Case {
        const char* name;
        const char* prefix;
        uint32_t score;
    } const cases[] = {
        {"Tx Rate", "txr", 3}, // the space neither matches nor uses up the prefix
        {"Tx Packets", "txr", 2}, {"Tx Rate", "TX", 2}, {"Rx Rate", "txr", 0}, {"Tx", "txr", 2}, // the name ends first
        {"  Name", "na", 2},                                               // leading whitespace is skipped
        {"Name", "", 0},          {"", "a", 0},         {"abc", "abd", 2}, // stops at the first difference
    };
    for (const Case& c : cases)
        EXPECT_EQ(prefixScore(c.name, c.prefix), c.score) << c.name << " / " << c.prefix;
}

vector<string> names(const std::vector<const char*>& list)
{
    vector<string> out;
    for (const char* n : list)
        out.add(n);
    return out;
}

TEST(ColumnTypeAhead, LettersWithinASecondReachTheBestNameFirstOnTies)
{
    vector<string> columns = names({"Name", "Tx Packets", "Tx Rate", "Rx Rate"});
    ColumnTypeAhead typing;
    EXPECT_EQ(typing.type('t', 5000, columns), 1u); // both Tx columns score 1: the first wins
    EXPECT_EQ(typing.type('x', 5400, columns), 1u);
    EXPECT_EQ(typing.type('r', 6300, columns), 2u);
    EXPECT_EQ(typing.prefix(), "txr");
    // A letter after a pause starts anew, and nothing begins with it.
    EXPECT_EQ(typing.type('q', 7400, columns), ColumnTypeAhead::NONE);
    EXPECT_EQ(typing.prefix(), "q");
}

TEST(ColumnTypeAhead, APauseOfMoreThan999MillisecondsStartsANewPrefix)
{
    vector<string> columns = names({"Name", "Rx Rate"});
    struct Case {
        uint32_t first;
        uint32_t second;
        const char* prefix;
    } const cases[] = {
        {1000, 1999, "nr"},               // 999 ms: still the same prefix
        {1000, 2000, "r"},                // 1000 ms: a new one
        {0xFFFFFE00u, 0x000001E7u, "nr"}, // 999 ms across the tick count's wrap
        {0xFFFFFE00u, 0x00000400u, "r"},  // long after the wrap
    };
    for (const Case& c : cases) {
        ColumnTypeAhead typing;
        typing.type('n', c.first, columns);
        uint32_t best = typing.type('r', c.second, columns);
        EXPECT_EQ(typing.prefix(), c.prefix) << c.first << " -> " << c.second;
        EXPECT_EQ(best, string(c.prefix) == "r" ? 1u : 0u);
    }
}

} // namespace

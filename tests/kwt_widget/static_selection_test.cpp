// The static box's selection: hits on the characters and on the ellipsis,
// selection offsets and what a copy takes from the full text.
#include <gtest/gtest.h>

#include "kwt/widget/static_selection.h"
#include "tests/kwt_widget/vector_of.h"

namespace {

vector<int> widthsOf(std::initializer_list<int> w) { return vectorOf<int>(w); }

TEST(StaticSelection, HitPositions)
{
    // "abc" at x0 = 10, each character 6 wide.
    const vector<int> plain = widthsOf({6, 12, 18});
    // "ab..." shortened: positions on the ellipsis mean the end of the full text.
    const vector<int> shortened = widthsOf({6, 12, 14, 16, 18});
    const struct {
        const vector<int>* widths;
        bool shortened;
        int x;
        uint32_t position;
    } cases[] = {
        {&plain, false, 0, 0},     {&plain, false, 15, 0},    {&plain, false, 16, 1},
        {&plain, false, 27, 2},    {&plain, false, 28, 3},    {&plain, false, 500, 3},
        {&shortened, true, 16, 1}, {&shortened, true, 22, 5}, {&shortened, true, 27, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.position, staticHitPosition(*c.widths, 10, c.x, c.shortened)) << c.x;
    EXPECT_EQ(0u, staticHitPosition(vector<int>(), 10, 50, true));
}

TEST(StaticSelection, OffsetsStayWithinTheMeasuredWidths)
{
    const vector<int> w = widthsOf({6, 12, 18});
    EXPECT_EQ(0, staticPositionOffset(w, 0));
    EXPECT_EQ(12, staticPositionOffset(w, 2));
    EXPECT_EQ(18, staticPositionOffset(w, 3));
    EXPECT_EQ(18, staticPositionOffset(w, 40)); // a position past the text
    EXPECT_EQ(0, staticPositionOffset(vector<int>(), 3));
}

TEST(StaticSelection, CopyRanges)
{
    const struct {
        uint32_t anchor, caret, shown, full;
        uint32_t start, count;
    } cases[] = {
        {1, 3, 10, 10, 1, 2},                           // a plain selection
        {3, 1, 10, 10, 1, 2},                           // dragged backwards
        {0, 10, 10, 10, 0, 10},                         // everything
        {2, 5, 5, 40, 2, 38},                           // ending on the ellipsis: to the end of the full text
        {5, 2, 5, 40, 2, 38},   {50, 60, 5, 40, 40, 0}, // stale positions past a shorter text copy nothing
        {3, 9, 12, 5, 3, 2},                            // never past the full text
    };
    for (const auto& c : cases) {
        const StaticCopyRange r = staticCopyRange(c.anchor, c.caret, c.shown, c.full);
        EXPECT_EQ(c.start, r.start) << c.anchor << "-" << c.caret;
        EXPECT_EQ(c.count, r.count) << c.anchor << "-" << c.caret;
    }
}

} // namespace

// The status bar's arithmetic: field widths shared out by weight, hit
// tests, cut texts and the bar's size.
#include <gtest/gtest.h>

#include <vector>

#include "kwt/status_bar/status_fields.h"

namespace {

struct Span {
    int left;
    int right;
    bool operator==(const Span& o) const { return left == o.left && right == o.right; }
};

// Checks here that each field fills the area from top to bottom, which leaves only the horizontal
// extents for the caller to compare.
std::vector<Span> spansOf(const std::vector<uint32_t>& weights, const Rect& area)
{
    vector<uint32_t> w;
    for (uint32_t x : weights)
        w.add(x);
    vector<Rect> out;
    layoutStatusFields(w, area, out);
    std::vector<Span> spans;
    for (const Rect& r : out) {
        EXPECT_EQ(r.top, area.top);
        EXPECT_EQ(r.bottom, area.bottom);
        spans.push_back(Span{r.left, r.right});
    }
    return spans;
}

void PrintTo(const Span& s, std::ostream* out) { *out << "[" << s.left << "," << s.right << ")"; }

} // namespace

// Each field but the last: weight x A / sum + 4 with A = width - (6 n + 3);
// the last up to the right edge - 1; gaps of 2.
TEST(StatusFields, WidthsFromWeights)
{
    // For 1:2:3 in 400 the room is 400 - 21 = 379, so the first two widths are 379 / 6 + 4 = 67
    // and 758 / 6 + 4 = 130, rounded down. In 10 columns the room counts as 0: the first two
    // fields keep 4 each, and the last is empty at 12 rather than ending left of its start.
    struct Case {
        const char* what;
        std::vector<uint32_t> weights;
        Rect area;
        std::vector<Span> expected;
    } cases[] = {
        {"three equal in 303", {6, 6, 6}, Rect(0, 0, 303, 20), {{0, 98}, {100, 198}, {200, 302}}},
        {"three equal in 600", {6, 6, 6}, Rect(0, 0, 600, 20), {{0, 197}, {199, 396}, {398, 599}}},
        {"1:2:3 in 400", {1, 2, 3}, Rect(0, 0, 400, 20), {{0, 67}, {69, 199}, {201, 399}}},
        {"one field", {10}, Rect(0, 0, 200, 20), {{0, 199}}},
        {"a zero weight keeps its frame", {0, 5}, Rect(0, 0, 100, 20), {{0, 4}, {6, 99}}},
        {"too narrow for the frames", {6, 6, 6}, Rect(0, 0, 10, 20), {{0, 4}, {6, 10}, {12, 12}}},
        {"inside margins", {6, 6, 6}, Rect(10, 3, 313, 23), {{10, 108}, {110, 208}, {210, 312}}},
        {"weights whose sum passes 32 bits", {0xFFFFFFFFu, 0xFFFFFFFFu}, Rect(0, 0, 300, 20), {{0, 146}, {148, 299}}},
        {"no fields", {}, Rect(0, 0, 300, 20), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spansOf(c.weights, c.area), c.expected) << c.what;
}

TEST(StatusFields, WeightsSummingToZeroShareEvenly)
{
    EXPECT_EQ(spansOf({0, 0, 0}, Rect(0, 0, 303, 20)), spansOf({1, 1, 1}, Rect(0, 0, 303, 20)));
    // The room of 85 gives each field 42, plus 4 makes 46.
    EXPECT_EQ(spansOf({0, 0}, Rect(0, 0, 100, 20)), (std::vector<Span>{{0, 46}, {48, 99}}));
    EXPECT_EQ(spansOf({0}, Rect(0, 0, 100, 20)), (std::vector<Span>{{0, 99}}));
}

TEST(StatusFields, HitTestLeavesOutTheOuterRowsAndGaps)
{
    vector<uint32_t> weights;
    for (int i = 0; i < 3; ++i)
        weights.add(6);
    Rect client(0, 0, 303, 20);
    vector<Rect> bounds;
    layoutStatusFields(weights, client, bounds);
    // The fields cover columns 0..97, 100..197 and 200..301. Rows 2 and 18 hit while 1 and 19
    // miss, and column 98, the exclusive right edge, already counts as gap.
    struct Case {
        Point p;
        int expected;
    } cases[] = {
        {Point(5, 1), -1},   {Point(5, 2), 0},    {Point(97, 17), 0},   {Point(98, 10), -1},  {Point(99, 10), -1},
        {Point(100, 10), 1}, {Point(301, 18), 2}, {Point(301, 19), -1}, {Point(302, 10), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitTestStatusFields(bounds, client, c.p), c.expected) << c.p.x << "," << c.p.y;
}

TEST(StatusFields, CutTextsAndTextWidth)
{
    Rect field(0, 0, 100, 20);
    // A text is cut from the field's width less 4 on, so in 100 pixels 95 is the widest that fits.
    EXPECT_FALSE(isStatusTextCut(95, field));
    EXPECT_TRUE(isStatusTextCut(96, field));
    EXPECT_EQ(statusTextInset(1), 3);
    EXPECT_EQ(statusTextWidth(field, 1), 96);
    // In a field narrower than the 4 pixels taken off, the result is 0, not -2.
    EXPECT_EQ(statusTextWidth(Rect(0, 0, 2, 20), 1), 0);
}

TEST(StatusFields, BarSize)
{
    // Three fields take 3 x (7 + 6) + 6 = 45 by 13 + 6 = 19. Widths of 0 and -1 both give this
    // size; 100 and 16384 are returned as asked.
    Point x(7, 13);
    struct Case {
        uint32_t fields;
        int width;
        Point expected;
    } cases[] = {
        {0, -1, Point(0, 0)},  {0, 50, Point(50, 0)},    {3, -1, Point(45, 19)},
        {3, 0, Point(45, 19)}, {3, 100, Point(100, 19)}, {1, 16384, Point(16384, 19)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statusBarSize(c.fields, x, 1, c.width), c.expected) << c.fields << " fields, width " << c.width;
}

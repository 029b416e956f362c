// The picture's arithmetic: bar tops without overflow or escape, and where
// the readout's boxes go near the edges.
#include "kwt/graph/graph_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphGeometry, BarTopsStayInsideTheWindow)
{
    const uint64_t big = ~0ull - 1;
    struct Case {
        int32_t h;
        uint64_t value, maximum;
        int32_t top;
    } cases[] = {
        {96, 100, 100, 0},
        {96, 50, 100, 47},
        {96, 0, 100, 94},
        // Above the maximum: full height, not a negative top.
        {96, 250, 100, 0},
        // Products past 64 bits: half of a huge maximum is half the height.
        {96, big / 2, big, 47},
        {102, 1ull << 62, 1ull << 63, 50},
        {102, (1ull << 63) - 1, 1ull << 63, 1},
        // Windows too low for a bar stay at the top row.
        {2, 5, 10, 0},
        {1, 5, 10, 0},
        {0, 5, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.top, graphBarTop(c.h, c.value, c.maximum)) << c.h << " " << c.value << "/" << c.maximum;
}

TEST(GraphGeometry, ReadoutBoxesMoveAtTheEdges)
{
    const Point box(40, 14);
    const int w = 300, h = 100;
    struct Case {
        const char* what;
        Point mark;
        Rect value, time;
    } cases[] = {
        {"middle", Point(100, 50), Rect(260, 51, 300, 65), Rect(60, 0, 100, 14)},
        {"near the right edge", Point(280, 50), Rect(237, 51, 277, 65), Rect(240, 0, 280, 14)},
        {"near the bottom", Point(100, 90), Rect(260, 76, 300, 90), Rect(60, 0, 100, 14)},
        {"near the top", Point(100, 5), Rect(260, 6, 300, 20), Rect(60, 86, 100, 100)},
        {"near the left edge", Point(10, 50), Rect(260, 51, 300, 65), Rect(11, 0, 51, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rect v = graphValueBox(c.mark, box, w, h);
        Rect t = graphTimeBox(c.mark, box, h);
        EXPECT_TRUE(v == c.value) << v.left << "," << v.top;
        EXPECT_TRUE(t == c.time) << t.left << "," << t.top;
    }
}

} // namespace

// Scroll-bar arithmetic: ranges, thumb size and place, hit testing and the
// position under a dragged thumb, for short bars, offset ranges and tables
// long enough to overflow 32-bit products.
#include <gtest/gtest.h>

#include "kwt/widget/scroll_geometry.h"

namespace {

ScrollRange rangeOf(int minimum, int maximum, int page, int position)
{
    ScrollRange r;
    r.setRange(minimum, maximum, page);
    r.setPosition(position);
    return r;
}

TEST(ScrollRange, SetRangeAndClampedPositions)
{
    struct Case {
        int minimum, maximum, page, asked;
        int last, position, reportedMaximum;
    };
    const Case cases[] = {
        {0, 99, 10, 200, 90, 90, 99}, // past the end: the last position
        {0, 99, 10, -5, 90, 0, 99},   // before the start: the minimum
        {0, 99, 10, 42, 90, 42, 99},
        {0, 99, 0, 42, 0, 0, -1},    // no page: nothing to scroll
        {10, 99, 10, 3, 90, 10, 99}, // a non-zero minimum holds
        {0, 5, 10, 3, -4, 0, 5},     // content shorter than a page
        {0, 0x7FFFFFF0, 1000, 0x7FFFFFF0, 0x7FFFFFF0 - 999, 0x7FFFFFF0 - 999, 0x7FFFFFF0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " page " << c.page << " at " << c.asked);
        ScrollRange r = rangeOf(c.minimum, c.maximum, c.page, c.asked);
        EXPECT_EQ(c.last, r.getLast());
        EXPECT_EQ(c.position, r.getPosition());
        EXPECT_EQ(c.reportedMaximum, r.getMaximum());
    }
}

TEST(ScrollRange, ZeroPageResetsThePosition)
{
    ScrollRange r = rangeOf(0, 99, 10, 50);
    r.setRange(0, 99, 0);
    EXPECT_EQ(0, r.getPosition());
}

TEST(ScrollGeometry, ThumbSizeAndPlace)
{
    // A 16-pixel-thick bar 216 long: travel L = 216 - 32 + 2 = 186.
    struct Case {
        int length, minimum, maximum, page, position;
        int thumbStart, thumbLength;
    };
    const Case cases[] = {
        {216, 0, 99, 10, 0, 15, 19},        // (10 * 186 + 50) / 100 = 19, at the top
        {216, 0, 99, 10, 90, 15 + 167, 19}, // at the end the thumb meets the second arrow
        {216, 0, 99, 10, 45, 15 + 83, 19},
        {216, 0, 99, 0, 0, 15, 186},                               // nothing to scroll: the whole travel
        {216, 0, 9999, 1, 5000, 15 + 87, 12},                      // a tiny page still gets 12 pixels
        {216, 100, 199, 10, 145, 15 + 83, 19},                     // an offset range places like 0..99
        {40, 0, 99, 10, 90, 15, 10},                               // shorter than the smallest thumb: no wrap
        {20, 0, 99, 10, 50, 15, 0},                                // no travel at all
        {216, 0, 0x7FFFFFF0, 0x10000000, 0x3FFFFFF8, 15 + 93, 23}, // 64-bit products
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " position " << c.position);
        ScrollGeometry g(Rect(0, 0, 16, c.length), 16, rangeOf(c.minimum, c.maximum, c.page, c.position));
        EXPECT_EQ(c.thumbStart, g.thumbStart());
        EXPECT_EQ(c.thumbLength, g.thumbLength());
        EXPECT_GE(g.thumbStart(), 15);
        EXPECT_LE(g.thumbStart() + g.thumbLength(), c.length - 15 > 15 ? c.length - 15 : c.length);
    }
}

TEST(ScrollGeometry, PartsAndTheirHits)
{
    ScrollGeometry g(Rect(0, 0, 16, 216), 16, rangeOf(0, 99, 10, 45));
    EXPECT_EQ(Rect(0, 0, 16, 16), g.part(SCROLL_FIRST_ARROW));
    EXPECT_EQ(Rect(0, 200, 16, 216), g.part(SCROLL_SECOND_ARROW));
    EXPECT_EQ(Rect(0, 16, 16, 98), g.part(SCROLL_TRACK_BEFORE));
    EXPECT_EQ(Rect(0, 98, 16, 117), g.part(SCROLL_THUMB));
    EXPECT_EQ(Rect(0, 117, 16, 200), g.part(SCROLL_TRACK_AFTER));

    const struct {
        Point p;
        int part;
    } hits[] = {
        {Point(5, 3), SCROLL_FIRST_ARROW}, {Point(5, 210), SCROLL_SECOND_ARROW}, {Point(5, 50), SCROLL_TRACK_BEFORE},
        {Point(5, 100), SCROLL_THUMB},     {Point(5, 150), SCROLL_TRACK_AFTER},  {Point(20, 100), SCROLL_NONE},
    };
    for (const auto& h : hits)
        EXPECT_EQ(h.part, g.hit(h.p)) << h.p.x << "," << h.p.y;

    // At the top the thumb shares a pixel with the first arrow and wins it.
    ScrollGeometry top(Rect(0, 0, 16, 216), 16, rangeOf(0, 99, 10, 0));
    EXPECT_EQ(SCROLL_THUMB, top.hit(Point(5, 15)));
    EXPECT_EQ(SCROLL_FIRST_ARROW, top.hit(Point(5, 14)));
}

TEST(ScrollGeometry, DragPositionsAreClampedAndKeepTheMinimum)
{
    // Track 16..200 (184), thumb 19: D = 165.
    ScrollGeometry g(Rect(0, 0, 16, 216), 16, rangeOf(0, 99, 10, 45));
    const struct {
        int y, offset, position;
    } drags[] = {
        {16, 0, 0}, {16 + 165, 0, 90}, {16 + 83, 0, 45}, {-500, 0, 0}, {5000, 0, 90}, {16 + 83 + 7, 7, 45},
    };
    for (const auto& d : drags)
        EXPECT_EQ(d.position, g.dragPosition(d.y, d.offset)) << d.y;

    ScrollGeometry offsetRange(Rect(0, 0, 16, 216), 16, rangeOf(100, 199, 10, 145));
    EXPECT_EQ(100, offsetRange.dragPosition(16, 0));
    EXPECT_EQ(190, offsetRange.dragPosition(16 + 165, 0));

    // A thumb that fills its track cannot move: the divisor would be 0 or less.
    ScrollGeometry full(Rect(0, 0, 16, 40), 16, rangeOf(0, 99, 10, 30));
    EXPECT_EQ(30, full.dragPosition(25, 0));
    EXPECT_EQ(30, full.dragPosition(-100, 0));

    // Long tables: d x span stays exact in 64 bits.
    ScrollGeometry big(Rect(0, 0, 16, 216), 16, rangeOf(0, 0x7FFFFFF0, 0x100, 0));
    EXPECT_EQ(big.dragPosition(16 + 184 - 12, 0), 0x7FFFFFF0 - 0xFF);
}

} // namespace

// Child-frame arithmetic: resize zones, placement, drag limits and the order
// in which frames cycle.
#include <gtest/gtest.h>

#include "kwt/mdi/frame_order.h"
#include "kwt/mdi/frame_placement.h"
#include "kwt/mdi/resize_zone.h"

namespace {

const int EM = 20;
const ResizeZoneWidths WIDTHS = {8, 12, 24};
const Rect CLIENT(0, 0, 300, 200);
const Rect CAPTION(2, 2, 296, 2 + 22);
const Rect CLOSE(CAPTION.right - 15 - 3, 5, CAPTION.right - 3, 20);

Point zone(int x, int y, bool maximized = false)
{
    return resizeZone(CLIENT, CAPTION, CLOSE, Point(x, y), WIDTHS, maximized);
}

} // namespace

TEST(ResizeZone, EdgesCornersAndTheCaption)
{
    const struct {
        Point at;
        Point expected;
    } table[] = {
        {Point(EM * 3 / 10, EM), Point(-1, -1)},    // 0.3 em in, 1 em down: a corner
        {Point(EM * 3 / 10, 2 * EM), Point(-1, 0)}, // 2 em down: the left edge only
        {Point(150, 100), Point(0, 0)},             // the middle
        {Point(299, 199), Point(1, 1)},             // bottom-right corner
        {Point(150, 195), Point(0, 1)},             // bottom edge
        {Point(295, 100), Point(1, 0)},             // right edge
        {Point(150, 5), Point(0, -1)},              // top edge inside the caption
        {Point(10, 10), Point(-1, -1)},             // caption: wider side zone near the corner
        {Point(CLOSE.left + 2, 12), Point(0, 0)},   // the close button takes its own clicks
        {Point(150, 9), Point(0, 0)},               // caption below the narrow top zone
    };
    for (const auto& row : table)
        EXPECT_EQ(zone(row.at.x, row.at.y), row.expected) << row.at.x << "," << row.at.y;
    EXPECT_EQ(zone(1, 1, true), Point(0, 0));
}

TEST(FramePlacement, RestoredFramesStayReachable)
{
    Rect area(0, 0, 400, 300);
    EXPECT_EQ(placeRestoredFrame(Rect(10, 20, 110, 120), area, 22, 16), Rect(10, 20, 110, 120));
    // Larger than the area: cut to it.
    EXPECT_EQ(placeRestoredFrame(Rect(0, 0, 500, 400), area, 22, 16), Rect(0, 0, 400, 300));
    // A caption that would leave the area is pulled back; right and bottom stay.
    EXPECT_EQ(placeRestoredFrame(Rect(390, 290, 500, 400), area, 22, 16), Rect(384, 278, 500, 400));
    EXPECT_EQ(maximizedFrameArea(area), Rect(-2, -4, 403, 304));
}

TEST(FramePlacement, DragsKeepTheFrameInReach)
{
    Rect b(100, 50, 300, 250);
    Point space(600, 400);
    EXPECT_EQ(clampFrameMove(b, Point(10, 10), space, 22), Point(10, 10));
    EXPECT_EQ(clampFrameMove(b, Point(0, -80), space, 22), Point(0, -50));
    EXPECT_EQ(clampFrameMove(b, Point(-400, 0), space, 22), Point(44 - 300, 0));
    EXPECT_EQ(clampFrameMove(b, Point(900, 900), space, 22), Point(600 - 100 - 16, 400 - 50 - 22));
}

TEST(FramePlacement, WorkspaceSize)
{
    EXPECT_EQ(workspaceSize(-1, -1), Point(600, 450));
    EXPECT_EQ(workspaceSize(0, 0), Point(300, 160));
    EXPECT_EQ(workspaceSize(800, 100), Point(800, 160));
}

TEST(FrameOrder, CyclingForwardAndBack)
{
    int a = 0, b = 0, c = 0;
    FrameOrder<int> order;
    order.addToFront(&c);
    order.addToFront(&b);
    order.addToFront(&a);
    EXPECT_EQ(order.cycle(true), &b);
    ASSERT_EQ(order.items().size(), 3u);
    EXPECT_EQ(order.items()[0], &b);
    EXPECT_EQ(order.items()[1], &c);
    EXPECT_EQ(order.items()[2], &a);
    int* back = order.cycle(false);
    EXPECT_EQ(back, &a);
    EXPECT_TRUE(order.bringToFront(back));
    EXPECT_EQ(order.front(), &a);
    EXPECT_TRUE(order.remove(&c));
    EXPECT_FALSE(order.remove(&c));
    order.remove(&b);
    EXPECT_EQ(order.cycle(true), nullptr);
}

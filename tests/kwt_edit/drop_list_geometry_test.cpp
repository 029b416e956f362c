// Where a combo box's list opens, how tall it is and how far it scrolls.
#include <gtest/gtest.h>

#include "kwt/widget/drop_list_geometry.h"

TEST(DropListGeometry, SizeRowsAndPlacement)
{
    // Rows: at least one, at most 20; the height limited to the room.
    struct {
        uint32_t count;
        int maxHeight;
        Point size;
    } const sizes[] = {
        {0, 1000, Point(116, 19)},   {1, 1000, Point(116, 19)},    {25, 1000, Point(116, 20 * 15 + 4)},
        {20, 1000, Point(116, 304)}, {5000, 100, Point(116, 100)},
    };
    for (const auto& c : sizes)
        EXPECT_EQ(dropListSize(c.count, 15, 4, 100, c.maxHeight, 16), c.size) << c.count;
    EXPECT_EQ(dropListSize(3, 15, 4, 2, 1000, 16).x, 20);

    Rect work(0, 0, 800, 600);
    Rect box(100, 100, 200, 120);
    DropListPlacement room = dropListRoom(box, work);
    EXPECT_EQ(room.topLeft, Point(99, 118));
    EXPECT_EQ(room.maxHeight, 482);
    EXPECT_EQ(placeDropList(box, work, Point(116, 304)), Rect(Point(99, 118), Point(116, 304)));
    // Near the bottom: the room above is larger, and the list opens above.
    Rect low(100, 560, 200, 580);
    room = dropListRoom(low, work);
    EXPECT_EQ(room.maxHeight, 560);
    EXPECT_EQ(placeDropList(low, work, Point(116, 304)), Rect(Point(100, 256), Point(116, 304)));
    // A work area that does not start at the top of the screen.
    Rect shifted(0, 200, 800, 700);
    EXPECT_EQ(dropListRoom(Rect(0, 250, 50, 270), shifted).maxHeight, 432);
}

TEST(DropListGeometry, ScrollingIsLimitedToTheRows)
{
    struct {
        int n, count, visible, first, limited;
    } const cases[] = {
        {1, 25, 20, 0, 1},  {10, 25, 20, 0, 5},    {-1, 25, 20, 0, 0},      {-3, 25, 20, 2, -2},
        {5, 10, 20, 0, -0}, {20, 100, 20, 70, 10}, {-20, 100, 20, 70, -20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(limitScroll(c.n, c.count, c.visible, c.first), c.limited) << c.n << " from " << c.first;
    EXPECT_EQ(firstRowShowing(3, 5, 10), 3);
    EXPECT_EQ(firstRowShowing(7, 5, 10), 5);
    EXPECT_EQ(firstRowShowing(15, 5, 10), 6);
    EXPECT_EQ(visibleRows(95, 15), 6);
    EXPECT_EQ(visibleRows(95, 0), 0);
}

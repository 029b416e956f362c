// Dragging in the table: column widths while an edge is dragged, where a
// moved column or row lands, and the auto-scroll's pace.
#include <gtest/gtest.h>

#include <vector>

#include "kwt/table/column_drag.h"
#include "kwt/table/drag_auto_scroll.h"
#include "kwt/table/row_drag.h"
#include "tests/support/fake_table_source.h"
#include "tests/table/table_test_host.h"

namespace {

TEST(ColumnDrag, ResizedWidthStaysBetweenSixAndTheRightEdgeAndNeverNegative)
{
    struct Case {
        uint32_t width;
        int32_t dx, body, x;
        uint32_t expected;
    } const cases[] = {
        {100, 20, 800, 100, 120},
        {100, -200, 800, 100, 6},      // stops at 6
        {100, 900, 800, 100, 696},     // up to 4 pixels before the right edge
        {100, 0, 800, 793, 3},         // that bound wins below 6
        {100, 0, 800, 796, 0},         // exactly at the bound
        {100, 0, 800, 900, 0},         // past the right edge: 0, not a wrapped width
        {0xFFFFFFF0u, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0x7FFFFFFBu},
    };
    for (Case const& c : cases)
        EXPECT_EQ(column_drag::resizedWidth(c.width, c.dx, c.body, c.x), c.expected)
            << c.width << " " << c.dx << " " << c.body << " " << c.x;
}

TEST(ColumnDrag, InsertIndexFollowsThePointer)
{
    // The row number column at 0-19, then data columns 5, 6 and 7 at 20-99,
    // 100-149 and 150-249 (column 4 is hidden); 8 columns in all.
    vector<column_drag::Span> visible;
    visible.add(column_drag::Span{0, 0, 20});
    visible.add(column_drag::Span{5, 20, 80});
    visible.add(column_drag::Span{6, 100, 50});
    visible.add(column_drag::Span{7, 150, 100});
    struct Case {
        int32_t x;
        uint32_t index;
    } const cases[] = {
        {-5, 4}, {10, 4}, {19, 4},   // left of the data columns: never below 4
        {20, 5}, {60, 5}, {61, 6},   // past the middle: after the column
        {124, 6}, {126, 7},
        {249, 8}, {250, 8}, {5000, 8},
    };
    for (Case const& c : cases)
        EXPECT_EQ(column_drag::insertIndex(c.x, visible, 8), c.index) << c.x;
    EXPECT_EQ(column_drag::insertIndex(30, vector<column_drag::Span>(), 8), 4u);
}

TEST(RowDrag, TheDropFocusesWhereTheRowLandsAndNamesTheRowAtTheInsertion)
{
    Reference<FakeTableSource> source(new FakeTableSource());
    CountingHost host;
    TableModel model(true, &host);
    model.setSource(source.get());
    for (uint32_t i = 0; i < 5; ++i)
        source->add(40 + i, FakeRecord(i));
    model.reload();
    struct Case {
        uint32_t insertAt, dragged, focus, target;
    } const cases[] = {
        {5, 1, 4, TableModel::NONE},  // below the last row
        {3, 2, 2, 43},                // onto the next row: the focus stays
        {0, 3, 0, 40},                // to the top
        {1, 3, 1, 41},
        {2, 2, 2, 42},                // dropped in place
        {9, 0, 4, TableModel::NONE},  // an index past the rows is the end
    };
    for (Case const& c : cases) {
        RowDrop drop = rowDropAt(model, c.insertAt, c.dragged);
        EXPECT_EQ(drop.focus, c.focus) << c.insertAt << " " << c.dragged;
        EXPECT_EQ(drop.targetId, c.target) << c.insertAt << " " << c.dragged;
    }
}

TEST(DragAutoScroll, StepsOfOneTwoFourAndEightEvery300Milliseconds)
{
    for (uint32_t start : {1000u, 0xFFFFFF00u}) {  // also across the tick count's wrap
        DragAutoScroll scroll;
        Point p(10, 20);
        EXPECT_EQ(scroll.over(p, DragAutoScroll::DOWN, start), 0);
        EXPECT_EQ(scroll.over(p, DragAutoScroll::DOWN, start + 299), 0);
        std::vector<int32_t> steps;
        uint32_t now = start;
        for (int i = 0; i < 10; ++i) {
            now += 300;
            steps.push_back(scroll.over(p, DragAutoScroll::DOWN, now));
            EXPECT_EQ(scroll.over(p, DragAutoScroll::DOWN, now + 100), 0);
        }
        EXPECT_EQ(steps, (std::vector<int32_t>{1, 1, 2, 2, 4, 4, 4, 4, 8, 8})) << start;
    }
}

TEST(DragAutoScroll, ANewPointOrTheMiddleRestartsAndUpIsNegative)
{
    DragAutoScroll scroll;
    Point p(10, 5);
    scroll.over(p, DragAutoScroll::UP, 0);
    EXPECT_EQ(scroll.over(p, DragAutoScroll::UP, 300), -1);
    EXPECT_EQ(scroll.over(p, DragAutoScroll::UP, 600), -1);
    EXPECT_EQ(scroll.over(p, DragAutoScroll::UP, 900), -2);
    Point moved(11, 5);
    EXPECT_EQ(scroll.over(moved, DragAutoScroll::UP, 1200), 0);
    EXPECT_EQ(scroll.over(moved, DragAutoScroll::UP, 1500), -1);  // from 1 pixel again
    EXPECT_EQ(scroll.over(moved, DragAutoScroll::OUTSIDE, 1800), 0);
    scroll.reset();
    EXPECT_EQ(scroll.over(moved, DragAutoScroll::UP, 2100), 0);
    EXPECT_EQ(scroll.over(moved, DragAutoScroll::UP, 2400), -1);
}

} // namespace

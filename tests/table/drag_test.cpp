// Dragging in the table: column widths while an edge is dragged, where a
// moved column or row lands, the auto-scroll's pace, and the header under
// the mouse (resize, click, move).
#include <gtest/gtest.h>

#include <vector>

#include "kwt/table/column_drag.h"
#include "kwt/table/drag_auto_scroll.h"
#include "kwt/table/header_mouse.h"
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
        {100, -200, 800, 100, 6},  // stops at 6
        {100, 900, 800, 100, 696}, // up to 4 pixels before the right edge
        {100, 0, 800, 793, 3},     // that bound wins below 6
        {100, 0, 800, 796, 0},     // exactly at the bound
        {100, 0, 800, 900, 0},     // past the right edge: 0, not a wrapped width
        {0xFFFFFFF0u, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0x7FFFFFFBu},
    };
    for (const Case& c : cases)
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
        {-5, 4},  {10, 4},  {19, 4}, // left of the data columns: never below 4
        {20, 5},  {60, 5},  {61, 6}, // past the middle: after the column
        {124, 6}, {126, 7}, {249, 8}, {250, 8}, {5000, 8},
    };
    for (const Case& c : cases)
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
        {5, 1, 4, TableModel::NONE}, // below the last row
        {3, 2, 2, 43},               // onto the next row: the focus stays
        {0, 3, 0, 40},               // to the top
        {1, 3, 1, 41},
        {2, 2, 2, 42},               // dropped in place
        {9, 0, 4, TableModel::NONE}, // an index past the rows is the end
    };
    for (const Case& c : cases) {
        RowDrop drop = rowDropAt(model, c.insertAt, c.dragged);
        EXPECT_EQ(drop.focus, c.focus) << c.insertAt << " " << c.dragged;
        EXPECT_EQ(drop.targetId, c.target) << c.insertAt << " " << c.dragged;
    }
}

TEST(DragAutoScroll, StepsOfOneTwoFourAndEightEvery300Milliseconds)
{
    for (uint32_t start : {1000u, 0xFFFFFF00u}) { // also across the tick count's wrap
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
    EXPECT_EQ(scroll.over(moved, DragAutoScroll::UP, 1500), -1); // from 1 pixel again
    EXPECT_EQ(scroll.over(moved, DragAutoScroll::OUTSIDE, 1800), 0);
    scroll.reset();
    EXPECT_EQ(scroll.over(moved, DragAutoScroll::UP, 2100), 0);
    EXPECT_EQ(scroll.over(moved, DragAutoScroll::UP, 2400), -1);
}

uint32_t sameWidth(uint32_t width) { return width; }

// Data columns A, B and C, 50 pixels each, after the 24-pixel flags column:
// the header cells are flags 0-23, A 24-73, B 74-123 and C 124-173.
struct Header {
    Header() : model(false, &host), mouse(model, sameWidth)
    {
        model.setSource(source.get());
        for (const char* name : {"A", "B", "C"})
            model.addColumn(data.get(), name, 50, "", true, nullptr, false);
        band.top = 0;
        band.height = 20;
        band.bodyWidth = 400;
        band.windowWidth = 420;
        band.dragDistance = Point(4, 4);
    }
    uint32_t click(int32_t x)
    {
        mouse.press(Point(x, 5), band);
        return mouse.release(Point(x, 5), band);
    }
    std::vector<std::pair<std::string, int>> keys()
    {
        std::vector<std::pair<std::string, int>> out;
        for (const SortKey* k = model.sortKeys(); k; k = k->next)
            out.push_back({k->column->name.c_str(), k->ascending});
        return out;
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (uint32_t i = TableModel::SYSTEM_COLUMNS; i < model.columnCount(); ++i)
            out.push_back(model.column(i)->name.c_str());
        return out;
    }
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<KeyColumnData> data{new KeyColumnData()};
    CountingHost host;
    TableModel model;
    HeaderMouse mouse;
    HeaderBand band;
};

TEST(HeaderMouse, AnEdgeDragResizesBetweenSixAndTheRightEdgeNeverBelowZero)
{
    Header h;
    EXPECT_EQ(h.mouse.edgeAt(71, h.band), 4u); // 3 pixels left of A's edge at 74
    EXPECT_EQ(h.mouse.edgeAt(70, h.band), HeaderMouse::NONE);
    EXPECT_EQ(h.mouse.edgeAt(76, h.band), 4u); // 2 pixels right of it
    EXPECT_EQ(h.mouse.edgeAt(77, h.band), HeaderMouse::NONE);
    EXPECT_EQ(h.mouse.edgeAt(100, h.band), HeaderMouse::NONE);
    Column* a = h.model.column(4);
    h.mouse.press(Point(73, 5), h.band);
    ASSERT_TRUE(h.mouse.resizing());
    EXPECT_EQ(h.model.pressedHeader, HeaderMouse::NONE);
    EXPECT_EQ(h.mouse.drag(Point(93, 5), h.band), static_cast<uint32_t>(HeaderMouse::RELAYOUT));
    EXPECT_EQ(a->width, 70u);
    EXPECT_EQ(a->defaultWidth, 50u);
    h.mouse.drag(Point(-200, 5), h.band);
    EXPECT_EQ(a->width, 6u); // stops at 6
    // The pointer is now far left of the edge: moving right by 10 grows by 10.
    h.mouse.drag(Point(-190, 5), h.band);
    EXPECT_EQ(a->width, 16u);
    h.mouse.drag(Point(5000, 5), h.band);
    EXPECT_EQ(a->width, 400u - 24u - 4u); // up to 4 pixels before the body's right edge
    // The window narrowed under the drag: the column starts past the bound.
    h.band.bodyWidth = 20;
    h.mouse.drag(Point(5001, 5), h.band);
    EXPECT_EQ(a->width, 0u);
    EXPECT_EQ(a->scaledWidth, 0u);
    h.mouse.release(Point(5001, 5), h.band);
    EXPECT_FALSE(h.mouse.active());
    // Released, the pointer moves nothing.
    h.band.bodyWidth = 400;
    EXPECT_EQ(h.mouse.drag(Point(100, 5), h.band), static_cast<uint32_t>(HeaderMouse::UNCHANGED));
    EXPECT_EQ(a->width, 0u);
}

TEST(HeaderMouse, ClicksBuildTheSortChainAndTheRowNumbersSwitchStrictOrdering)
{
    Header h;
    // The first data column came with the first sort key.
    ASSERT_EQ(h.keys(), (std::vector<std::pair<std::string, int>>{{"A", 1}}));
    h.click(100); // B
    EXPECT_EQ(h.keys(), (std::vector<std::pair<std::string, int>>{{"B", 1}, {"A", 1}}));
    h.click(40); // A in front
    EXPECT_EQ(h.keys(), (std::vector<std::pair<std::string, int>>{{"A", 1}, {"B", 1}}));
    h.click(40); // A again turns
    EXPECT_EQ(h.keys(), (std::vector<std::pair<std::string, int>>{{"A", 0}, {"B", 1}}));
    // A double click turns only the primary column.
    h.mouse.doubleClick(Point(100, 5), h.band);
    EXPECT_EQ(h.keys(), (std::vector<std::pair<std::string, int>>{{"A", 0}, {"B", 1}}));
    h.mouse.doubleClick(Point(40, 5), h.band);
    EXPECT_EQ(h.keys(), (std::vector<std::pair<std::string, int>>{{"A", 1}, {"B", 1}}));
    h.mouse.doubleClick(Point(40, 25), h.band); // below the header
    EXPECT_EQ(h.keys()[0].second, 1);
    // Released over another cell or below the header: no click.
    h.mouse.press(Point(150, 5), h.band);
    EXPECT_EQ(h.model.pressedHeader, 6u);
    h.mouse.release(Point(100, 5), h.band);
    h.mouse.press(Point(150, 5), h.band);
    h.mouse.release(Point(150, 30), h.band);
    EXPECT_EQ(h.keys().size(), 2u);
    EXPECT_EQ(h.model.pressedHeader, HeaderMouse::NONE);
    // The flags cell cannot be pressed.
    h.mouse.press(Point(10, 5), h.band);
    EXPECT_FALSE(h.mouse.active());
    // "#" in strict ordering: a click leaves it, another comes back.
    h.model.setStrictOrdering(true); // shows "#" (24 pixels) in front
    EXPECT_EQ(h.click(10), static_cast<uint32_t>(HeaderMouse::RELAYOUT | HeaderMouse::REPAINT));
    EXPECT_FALSE(h.model.isStrictOrdering());
    h.click(10);
    EXPECT_TRUE(h.model.isStrictOrdering());
    EXPECT_EQ(h.keys().size(), 2u); // the chain is kept
}

TEST(HeaderMouse, APressMovesItsColumnOnlyPastTheDragDistance)
{
    Header h;
    h.mouse.press(Point(30, 5), h.band); // A
    EXPECT_EQ(h.mouse.drag(Point(34, 9), h.band), static_cast<uint32_t>(HeaderMouse::UNCHANGED));
    EXPECT_FALSE(h.mouse.moving());
    EXPECT_EQ(h.model.pressedHeader, 4u);
    h.mouse.drag(Point(35, 9), h.band);
    ASSERT_TRUE(h.mouse.moving());
    EXPECT_EQ(h.model.pressedHeader, HeaderMouse::NONE);
    EXPECT_EQ(h.model.columnInsertAt, 4u);
    struct Step {
        int32_t x;
        uint32_t at;
    } const steps[] = {{90, 5}, {110, 6}, {170, 7}, {500, 8}, {-50, 4}};
    for (const Step& s : steps) {
        h.mouse.drag(Point(s.x, 40), h.band); // the row does not matter
        EXPECT_EQ(h.model.columnInsertAt, s.at) << s.x;
    }
    h.mouse.drag(Point(140, 5), h.band); // in front of C
    EXPECT_EQ(h.mouse.release(Point(140, 5), h.band),
              static_cast<uint32_t>(HeaderMouse::RELAYOUT | HeaderMouse::REPAINT));
    EXPECT_EQ(h.names(), (std::vector<std::string>{"B", "A", "C", "Comment"}));
    EXPECT_FALSE(h.mouse.active());
    EXPECT_EQ(h.model.columnInsertAt, HeaderMouse::NONE);
    string cols, order, mode;
    h.model.writeLayout(cols, order, mode);
    EXPECT_EQ(order.size(), 4u);    // one pair: A after B
    EXPECT_EQ(h.keys().size(), 1u); // a move is no click
    // Dropped in front of itself or of its right neighbour: nothing moves,
    // and the saved order gains no pair.
    for (int32_t x : {80, 120}) { // A's own cell, past its middle
        h.mouse.press(Point(90, 5), h.band);
        h.mouse.drag(Point(x, 5), h.band);
        h.mouse.drag(Point(x + 1, 5), h.band);
        h.mouse.release(Point(x + 1, 5), h.band);
        EXPECT_EQ(h.names(), (std::vector<std::string>{"B", "A", "C", "Comment"})) << x;
        h.model.writeLayout(cols, order, mode);
        EXPECT_EQ(order.size(), 4u) << x;
    }
}

TEST(HeaderMouse, TheRowNumbersCellNeverMoves)
{
    Header h;
    h.model.setStrictOrdering(true);
    h.mouse.press(Point(10, 5), h.band);
    ASSERT_EQ(h.model.pressedHeader, 0u);
    h.mouse.drag(Point(120, 5), h.band);
    h.mouse.drag(Point(125, 5), h.band);
    EXPECT_FALSE(h.mouse.moving());
    h.mouse.release(Point(125, 5), h.band);
    EXPECT_EQ(h.names(), (std::vector<std::string>{"A", "B", "C", "Comment"}));
    EXPECT_TRUE(h.model.isStrictOrdering()); // released over another cell
}

TEST(HeaderMouse, AnInsertionOutOfViewAsksForAScrollTowardsIt)
{
    Header h;
    h.band.bodyWidth = 100; // A whole, B cut at 100
    h.band.windowWidth = 110;
    h.mouse.press(Point(30, 5), h.band);
    h.mouse.drag(Point(40, 5), h.band);
    ASSERT_TRUE(h.mouse.moving());
    EXPECT_EQ(h.model.columnInsertAt, 4u);
    EXPECT_EQ(h.mouse.scrollTowardsInsertion(h.band), 0); // in front of A, which shows whole
    h.mouse.drag(Point(50, 5), h.band);
    EXPECT_EQ(h.model.columnInsertAt, 5u);
    EXPECT_EQ(h.mouse.scrollTowardsInsertion(h.band), 1); // in front of B, cut at the right
    h.mouse.drag(Point(300, 5), h.band);                  // kept inside the window: past B's middle, in front of C
    EXPECT_EQ(h.model.columnInsertAt, 6u);
    EXPECT_EQ(h.mouse.scrollTowardsInsertion(h.band), 1);
    h.band.scrollLeft = 74; // B at 0-49, C at 50-99
    h.mouse.track(Point(300, 5), h.band);
    EXPECT_EQ(h.model.columnInsertAt, 8u); // at the end, which shows
    EXPECT_EQ(h.mouse.scrollTowardsInsertion(h.band), 0);
    h.band.scrollLeft = 40;              // A at -16-33
    h.mouse.drag(Point(-40, 5), h.band); // left of the window: in front of A, partly out of view
    EXPECT_EQ(h.model.columnInsertAt, 4u);
    EXPECT_EQ(h.mouse.scrollTowardsInsertion(h.band), -1);
    h.mouse.cancel();
    EXPECT_EQ(h.mouse.scrollTowardsInsertion(h.band), 0);
    EXPECT_EQ(h.names(), (std::vector<std::string>{"A", "B", "C", "Comment"}));
}

} // namespace

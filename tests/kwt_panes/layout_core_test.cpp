// Layout arithmetic of the pane kinds, checked as tables of child rectangles.
#include <gtest/gtest.h>

#include "kwt/panes/balanced_layout.h"
#include "kwt/panes/deck_layout.h"
#include "kwt/panes/flow_layout.h"
#include "kwt/panes/grid_layout.h"
#include "kwt/panes/grid_row_layout.h"
#include "kwt/panes/stack_layout.h"
#include "kwt/panes/surrounded_layout.h"
#include "tests/kwt_panes/fake_items.h"

namespace {

// Checks the layout arithmetic of the pane kinds on plain lists of fake children, without windows.
// A test adds children by minimum, preferred and maximum size, runs a layout into a rectangle and
// compares the results, where (-1, -1, -1, -1) means never placed. In the size questions 0 asks
// for the minimum and -1 for the preferred size, while a larger number is an offer that need not
// be used up. Insets are given as left, top, right, bottom.
typedef std::vector<Rect> Rects;

FlowParams flow(int gap, bool leftAligned, bool centred, Insets insets = Insets())
{
    FlowParams p;
    p.gap = gap;
    p.leftAligned = leftAligned;
    p.baselineAligned = !centred;
    p.insets = insets;
    return p;
}

void twoFlowChildren(FakeItems& items)
{
    items.add(Point(20, 10), Point(30, 10), Point(40, 10));
    items.add(Point(10, 20), Point(20, 20), Point(100, 20));
}

} // namespace

TEST(FlowLayout, RightAlignedRowEndsAtTheRightEdgeAndTheLastChildGrowsFirst)
{
    FakeItems items;
    twoFlowChildren(items);
    // The last child takes its maximum of 100 and ends at 200. The first keeps its minimum of 20
    // and ends a gap before it, at 94, although there is room to its left.
    flowLayout(items, flow(6, false, true), Rect(0, 0, 200, 30));
    EXPECT_EQ(items.rects(), (Rects{Rect(74, 10, 94, 20), Rect(100, 5, 200, 25)}));
}

TEST(FlowLayout, LeftAlignedRowGivesSpareWidthFirstComeFirstServed)
{
    FakeItems items;
    twoFlowChildren(items);
    flowLayout(items, flow(6, true, true), Rect(0, 0, 200, 30));
    EXPECT_EQ(items.rects(), (Rects{Rect(0, 10, 40, 20), Rect(46, 5, 146, 25)}));
}

TEST(FlowLayout, InsetsAndHiddenChildren)
{
    FakeItems items;
    twoFlowChildren(items);
    items.children[0].visible = false;
    flowLayout(items, flow(6, true, true, Insets(3, 0, 2, 0)), Rect(10, 0, 60, 30));
    EXPECT_EQ(items.children[0].bounds, Rect(-1, -1, -1, -1));
    EXPECT_EQ(items.children[1].bounds, Rect(13, 5, 58, 25));
}

TEST(FlowLayout, SizesFollowTheProtocol)
{
    FakeItems items;
    twoFlowChildren(items);
    FlowParams p = flow(6, false, true);
    // The gap of 6 is in each sum: 20 + 10 minimum, 30 + 20 preferred, 40 + 100 at most. An offer
    // of 300 is cut to that 146, while 100 can be used in full.
    EXPECT_EQ(flowComputeSize(items, p, 0, 0), Point(36, 20));
    EXPECT_EQ(flowComputeSize(items, p, -1, -1), Point(56, 20));
    EXPECT_EQ(flowComputeSize(items, p, 300, -1), Point(146, 20));
    EXPECT_EQ(flowComputeSize(items, p, 100, -1), Point(100, 20));
    EXPECT_EQ(flowComputeSize(items, p, 16384, 16384), Point(146, 20));
}

TEST(FlowLayout, EmptyAndAllHiddenPanes)
{
    FakeItems none;
    EXPECT_EQ(flowComputeSize(none, flow(6, false, false), -1, -1), Point(0, 0));
    flowLayout(none, flow(6, false, false), Rect(0, 0, 10, 10));
    FakeItems hidden;
    twoFlowChildren(hidden);
    hidden.children[0].visible = hidden.children[1].visible = false;
    EXPECT_EQ(flowComputeSize(hidden, flow(6, false, false, Insets(10, 2, 10, 4)), -1, -1), Point(14, 6));
}

TEST(FlowLayout, BaselineAlignedChildrenShareOneBaseline)
{
    FakeItems items;
    items.add(Point(10, 10), Point(10, 10), Point(10, 10)).baseline = 8;
    items.add(Point(10, 20), Point(10, 20), Point(10, 20)).baseline = 15;
    FlowParams p = flow(4, true, false);
    EXPECT_EQ(flowComputeSize(items, p, -1, -1), Point(24, 20));
    EXPECT_EQ(flowBaseline(items, p, 30), 15);
    // The shared baseline is the deepest, 15, so the child with its own at 8 moves down 7. The
    // spare height of 10 stays below the row, since nothing is centred here.
    flowLayout(items, p, Rect(0, 0, 100, 30));
    EXPECT_EQ(items.rects(), (Rects{Rect(0, 7, 10, 17), Rect(14, 0, 24, 20)}));
}

TEST(FlowLayout, ChildTakingMoreThanOfferedIsHeldToItsOffer)
{
    FakeItems items;
    items.add(Point(20, 10), Point(30, 10), Point(40, 10)).greedy = 50;
    items.add(Point(10, 10), Point(10, 10), Point(10, 10));
    // The first child is offered 200 - 6 - 10 = 184, all but the gap and the other's minimum.
    // Holding it to that keeps the second child inside the pane.
    flowLayout(items, flow(6, true, true), Rect(0, 0, 200, 10));
    EXPECT_EQ(items.rects(), (Rects{Rect(0, 0, 184, 10), Rect(190, 0, 200, 10)}));
}

namespace {

GridParams grid(unsigned int columns, bool compact = false)
{
    GridParams p;
    p.hgap = 4;
    p.vgap = 2;
    p.compact = compact;
    p.columns = columns;
    return p;
}

void gridChildren(FakeItems& items)
{
    items.add(Point(10, 10), Point(20, 10), Point(50, 30));
    items.add(Point(30, 12), Point(40, 12), Point(60, 12));
    items.add(Point(5, 5), Point(8, 8), Point(20, 20));
}

} // namespace

TEST(GridLayout, ColumnsOfDifferingPreferredSizesShareOneCellSize)
{
    FakeItems items;
    gridChildren(items);
    // The largest child in each direction sets the cell, here 40 by 12, which gives 2 * 40 + 4 by
    // 2 * 12 + 2.
    EXPECT_EQ(gridComputeSize(items, grid(2), -1, -1), Point(84, 26));
    EXPECT_EQ(gridComputeSize(items, grid(2), 0, 0), Point(64, 26));
    // Cells are (100 - 4) / 2 = 48 by (40 - 2) / 2 = 19. A child fills its cell only up to its own
    // maximum, so the second stays 12 high and the third 20 wide.
    gridLayout(items, grid(2), Rect(0, 0, 100, 40));
    EXPECT_EQ(items.rects(), (Rects{Rect(0, 0, 48, 19), Rect(52, 0, 100, 12), Rect(0, 21, 20, 40)}));
}

TEST(GridLayout, EmptyChildrenTakeNoCellAndKeepTheirBounds)
{
    FakeItems items;
    items.add(Point(10, 10), Point(20, 10), Point(50, 30));
    items.add(Point(0, 0), Point(0, 0), Point(0, 0));
    items.add(Point(30, 12), Point(40, 12), Point(60, 12));
    items.add(Point(5, 5), Point(8, 8), Point(20, 20));
    // The child after the empty one takes the second cell, so cell and child numbers differ from
    // there on.
    gridLayout(items, grid(2), Rect(0, 0, 100, 40));
    EXPECT_EQ(items.rects(),
              (Rects{Rect(0, 0, 48, 19), Rect(-1, -1, -1, -1), Rect(52, 0, 100, 12), Rect(0, 21, 20, 40)}));
}

TEST(GridLayout, OneNonEmptyChildGetsTheWholeArea)
{
    FakeItems items;
    items.add(Point(10, 10), Point(20, 10), Point(50, 30));
    items.add(Point(0, 0), Point(0, 0), Point(0, 0));
    EXPECT_EQ(gridComputeSize(items, grid(2), 200, -1), Point(98, 10));
    gridLayout(items, grid(2), Rect(5, 5, 205, 45));
    EXPECT_EQ(items.children[0].bounds, Rect(5, 5, 55, 35));
}

TEST(GridLayout, NoColumnsLaysOutAsOneColumn)
{
    FakeItems items;
    gridChildren(items);
    EXPECT_EQ(gridComputeSize(items, grid(0), -1, -1), gridComputeSize(items, grid(1), -1, -1));
    EXPECT_EQ(gridComputeSize(items, grid(0), 100, 100), gridComputeSize(items, grid(1), 100, 100));
    gridLayout(items, grid(0), Rect(0, 0, 60, 40));
    EXPECT_EQ(items.children[2].bounds.left, 0);
    EXPECT_GT(items.children[2].bounds.top, items.children[1].bounds.top);
    FakeItems none;
    EXPECT_EQ(gridComputeSize(none, grid(0), 100, 100), Point(0, 0));
}

TEST(GridLayout, CompactCellsAreAskedForTheirMinimumWidth)
{
    FakeItems items;
    gridChildren(items);
    // Each column is offered (300 - 8) / 3 = 97. Compact cells keep to the largest minimum, 30;
    // the others grow to the largest maximum, 60.
    EXPECT_EQ(gridComputeSize(items, grid(3, true), 300, -1), Point(3 * 30 + 2 * 4, 12));
    EXPECT_EQ(gridComputeSize(items, grid(3, false), 300, -1), Point(3 * 60 + 2 * 4, 12));
}

TEST(GridRowLayout, OwnWidthsAndEqualShares)
{
    FakeItems items;
    items.add(Point(5, 10), Point(20, 10), Point(100, 10));
    items.add(Point(5, 14), Point(20, 14), Point(100, 14));
    vector<unsigned int> widths;
    widths.push_back(30);
    widths.push_back(50);
    // The row reads the widths through a pointer, so the vector has to outlive p.
    GridRowParams p = {5, true, &widths};
    EXPECT_EQ(gridRowComputeSize(items, p, -1, -1), Point(85, 14));
    EXPECT_EQ(gridRowComputeSize(items, p, 120, -1), Point(120, 14));
    gridRowLayout(items, p, Rect(0, 0, 200, 20));
    EXPECT_EQ(items.rects(), (Rects{Rect(0, 0, 30, 10), Rect(35, 0, 85, 14)}));
    p.ownWidths = false;
    gridRowLayout(items, p, Rect(0, 0, 200, 20));
    // The share is (200 + 1 - 2 * 5) / 2 = 95: a gap is counted for each cell, and so 5 pixels
    // stay free on the right.
    EXPECT_EQ(items.rects(), (Rects{Rect(0, 0, 95, 10), Rect(100, 0, 195, 14)}));
    gridRowLayout(items, p, Rect(0, 0, 4, 20));
    // Four pixels leave nothing to share. The second cell starts after the gap alone and its child
    // keeps its minimum of 5, past the row's end.
    EXPECT_EQ(items.children[1].bounds.left, 5);
    EXPECT_EQ(items.children[1].bounds.width(), 5);
}

namespace {

SurroundedParams surrounded()
{
    SurroundedParams p;
    // -1 marks a place without a child; otherwise the field is the child's index in the list.
    p.top = p.bottom = p.left = p.right = p.center = -1;
    p.insets = Insets(2, 3, 4, 5);
    p.hgap = 6;
    p.vgap = 7;
    return p;
}

} // namespace

TEST(SurroundedLayout, BandsThenSidesThenCentre)
{
    FakeItems items;
    items.add(Point(10, 8), Point(40, 8), Point(16384, 8));
    items.add(Point(12, 10), Point(12, 30), Point(12, 16384));
    items.add(Point(20, 20), Point(50, 40), Point(16384, 16384));
    items.add(Point(14, 6), Point(14, 6), Point(14, 6));
    items.add(Point(9, 9), Point(9, 20), Point(9, 16384));
    SurroundedParams p = surrounded();
    p.top = 0;
    p.left = 1;
    p.center = 2;
    p.bottom = 3;
    p.right = 4;
    // The top band ends at 11 and the bottom one starts at 95 - 6 = 89, so with gaps of 7 the
    // middle runs from 18 to 82. Side widths of 12 and 9 and gaps of 6 leave the centre 20 to 181.
    surroundedLayout(items, p, Rect(0, 0, 200, 100));
    EXPECT_EQ(items.rects(), (Rects{Rect(2, 3, 196, 11), Rect(2, 18, 14, 82), Rect(20, 18, 181, 82),
                                    Rect(2, 89, 16, 95), Rect(187, 18, 196, 82)}));
    EXPECT_EQ(surroundedComputeSize(items, p, Point(0, 0), -1, -1), Point(50 + 18 + 15 + 6, 40 + 28 + 8));
    EXPECT_EQ(surroundedBaseline(items, p, 8), 3 + 8);
}

TEST(SurroundedLayout, CentreOnlyAnswersItsSizePlusInsets)
{
    FakeItems items;
    items.add(Point(20, 20), Point(50, 40), Point(16384, 16384));
    SurroundedParams p = surrounded();
    p.center = 0;
    EXPECT_EQ(surroundedComputeSize(items, p, Point(0, 0), -1, -1), Point(56, 48));
    EXPECT_EQ(surroundedComputeSize(items, p, Point(0, 0), 0, 0), Point(26, 28));
    // The frame's share comes off the offer before the centre is asked.
    EXPECT_EQ(surroundedComputeSize(items, p, Point(10, 10), 100, 100), Point(90 - 6 + 6, 90 - 8 + 8));
    SurroundedParams empty = surrounded();
    EXPECT_EQ(surroundedBaseline(items, empty, 50), 3);
}

namespace {

void stackChildren(FakeItems& items)
{
    items.add(Point(10, 10), Point(20, 15), Point(100, 30));
    items.add(Point(10, 10), Point(30, 12), Point(100, 12));
    items.add(Point(5, 5), Point(10, 10), Point(100, 50));
}

} // namespace

TEST(StackLayout, SpareHeightGoesToTheFirstThatWantItAndTheLastTakesTheRest)
{
    FakeItems items;
    stackChildren(items);
    // The insets and gaps leave 86 for the children. The first stops at its preferred 15 though it
    // could be 30; the last is offered the remaining 59 and takes its maximum of 50.
    stackLayout(items, 4, Insets(1, 2, 3, 4), Rect(0, 0, 100, 100));
    EXPECT_EQ(items.rects(), (Rects{Rect(1, 2, 97, 17), Rect(1, 21, 97, 33), Rect(1, 37, 97, 87)}));
    EXPECT_EQ(stackComputeSize(items, 4, Insets(1, 2, 3, 4), -1, -1), Point(34, 51));
}

TEST(StackLayout, ChildrenThatDoNotFitKeepTheirHeightAndRunPastTheBottom)
{
    FakeItems items;
    stackChildren(items);
    items.children[1].visible = false; // hidden children still take part
    // Only 6 pixels are left for children that need 25, so each gets its minimum height and keeps
    // its gap.
    stackLayout(items, 4, Insets(1, 2, 3, 4), Rect(0, 0, 100, 20));
    EXPECT_EQ(items.rects(), (Rects{Rect(1, 2, 97, 12), Rect(1, 16, 97, 26), Rect(1, 30, 97, 35)}));
}

TEST(DeckLayout, OnlyTheCurrentChildIsShownOverTheWholeArea)
{
    FakeItems items;
    stackChildren(items);
    // The current child gets the whole height of 60, more than its maximum of 50.
    deckLayout(items, 2, Rect(0, 0, 80, 60));
    EXPECT_EQ(items.children[2].bounds, Rect(0, 0, 80, 60));
    EXPECT_FALSE(items.children[0].visible);
    EXPECT_FALSE(items.children[1].visible);
    EXPECT_TRUE(items.children[2].visible);
    // No index is passed, so the answer rests on the visibility the layout has just set: it is the
    // third child's preferred size.
    EXPECT_EQ(deckComputeSize(items, -1, -1), Point(10, 10));
    deckLayout(items, 5, Rect(0, 0, 80, 60));
    EXPECT_FALSE(items.children[2].visible);
    EXPECT_EQ(deckComputeSize(items, -1, -1), Point(0, 0));
}

TEST(BalancedLayout, MiddleStaysCentredBetweenSidesOfDifferentWidths)
{
    FakeItems items;
    items.add(Point(10, 10), Point(30, 10), Point(60, 10));
    items.add(Point(20, 12), Point(20, 12), Point(20, 12));
    items.add(Point(40, 8), Point(40, 8), Point(40, 8));
    // The middle child sits at (200 - 20) / 2 = 90. Each side then has 85 beside the gap; the left
    // child uses 60 of it, the right one starts at 115.
    balancedLayout(items, 5, Rect(0, 0, 200, 20));
    EXPECT_EQ(items.rects(), (Rects{Rect(0, 5, 60, 15), Rect(90, 4, 110, 16), Rect(115, 6, 155, 14)}));
    // Both sides count as wide as the wider one, 2 * 40 + 20 + 2 * 5.
    EXPECT_EQ(balancedComputeSize(items, 5, -1, -1), Point(110, 12));
    // An odd spare width: the left half gets the extra pixel.
    balancedLayout(items, 5, Rect(0, 0, 201, 20));
    EXPECT_EQ(items.children[1].bounds, Rect(91, 4, 111, 16));
    EXPECT_EQ(items.children[2].bounds.left, 201 - 85);
}

// The pane windows: their type ids, child tables and label-column forwarding.
#include <gtest/gtest.h>

#include "kwt/panes/balanced_pane.h"
#include "kwt/panes/deck_pane.h"
#include "kwt/panes/flow_pane.h"
#include "kwt/panes/grid_pane.h"
#include "kwt/panes/grid_row.h"
#include "kwt/panes/stack_pane.h"
#include "kwt/panes/surrounded_pane.h"
#include "tests/kwt_panes/test_child.h"

namespace {

// Runs the pane windows themselves: stub children go in, the pane is given bounds, and the
// children's bounds, visibility and label columns are read back. It also checks that cast answers
// a type id with the matching interface, and with null where the pane lacks it. Children are
// handed over as raw pointers and not released by the tests. Their bounds share the coordinates of
// the rectangle given to the pane, so a row set at height 20 has children from 20 on.
TestChild* child(int minW, int minH, int prefW, int prefH, int maxW, int maxH)
{
    return new TestChild(Point(minW, minH), Point(prefW, prefH), Point(maxW, maxH));
}

// A label-column participant standing in for a nested form.
class TableChild : public TestChild, public IFieldTable {
public:
    TableChild() : TestChild(Point(10, 10), Point(10, 10), Point(10, 10)) {}
    // The interface is a second base, so its address differs from the window's; the id has to be
    // answered with the converted pointer.
    void* cast(unsigned int id) override
    {
        if (id == IFieldTable::TYPE_ID)
            return static_cast<IFieldTable*>(this);
        return TestChild::cast(id);
    }
    unsigned int minimumColumnWidth() override { return minimum; }
    void setColumnWidth(unsigned int w) override { imposed = w; }
    unsigned int minimum = 0;
    // Starts at a width no test imposes, so a 0 passed in can be told from no call.
    unsigned int imposed = 0xFFFFFFFFu;
};

} // namespace

TEST(Panes, TypeIdsAnswerTheirInterfaces)
{
    Reference<IFlowPane> flow(createFlowPane(6, false, false));
    Reference<IGridPane> grid(createGridPane(2, 2, false));
    Reference<IGridRow> row(createGridRow(nullptr, 2, true));
    Reference<ISurroundedPane> surrounded(createSurroundedPane(2, 2));
    Reference<IDeckPane> deck(createDeckPane());
    Reference<IWindow> stack(createStackPane(2, Insets()));
    Reference<IWindow> balanced(createBalancedPane(2));
    EXPECT_EQ(flow->cast(100), static_cast<void*>(flow.get()));
    EXPECT_EQ(grid->cast(101), static_cast<void*>(grid.get()));
    EXPECT_EQ(surrounded->cast(102), static_cast<void*>(surrounded.get()));
    EXPECT_EQ(surrounded->cast(109), static_cast<void*>(static_cast<IFieldTable*>(surrounded.get())));
    EXPECT_EQ(deck->cast(105), static_cast<void*>(deck.get()));
    EXPECT_NE(deck->cast(109), nullptr);
    EXPECT_EQ(row->cast(111), static_cast<void*>(row.get()));
    for (IWindow* w :
         {static_cast<IWindow*>(flow.get()), static_cast<IWindow*>(grid.get()), static_cast<IWindow*>(row.get()),
          static_cast<IWindow*>(surrounded.get()), static_cast<IWindow*>(deck.get()), stack.get(), balanced.get()})
        EXPECT_EQ(w->cast(1), static_cast<void*>(w));
    // A stack takes no part in label columns, unlike the deck and surrounded panes.
    EXPECT_EQ(stack->cast(109), nullptr);
    EXPECT_EQ(flow->cast(101), nullptr);
}

TEST(Panes, FlowPanePlacesChildrenAgainstTheRightEdge)
{
    Reference<IFlowPane> pane(createFlowPane(6, false, true));
    TestChild* a = child(20, 10, 30, 10, 40, 10);
    TestChild* b = child(10, 20, 20, 20, 100, 20);
    pane->add(a);
    pane->add(b);
    // The last child added takes its maximum of 100 and ends at 200; the first keeps its minimum
    // of 20 and ends a gap of 6 before it.
    pane->setBounds(nullptr, Rect(0, 0, 200, 30), 0);
    EXPECT_EQ(a->getBounds(), Rect(74, 10, 94, 20));
    EXPECT_EQ(b->getBounds(), Rect(100, 5, 200, 25));
    EXPECT_EQ(pane->computeSize(-1, -1), Point(56, 20));
}

TEST(Panes, GridPaneTableOfCells)
{
    Reference<IGridPane> pane(createGridPane(4, 2, false));
    pane->setColumns(2);
    TestChild* a = child(10, 10, 20, 10, 50, 30);
    TestChild* b = child(30, 12, 40, 12, 60, 12);
    TestChild* c = child(5, 5, 8, 8, 20, 20);
    pane->add(a);
    pane->add(b);
    pane->add(c);
    EXPECT_EQ(pane->computeSize(-1, -1), Point(84, 26));
    pane->setBounds(nullptr, Rect(0, 0, 100, 40), 0);
    EXPECT_EQ(a->getBounds(), Rect(0, 0, 48, 19));
    EXPECT_EQ(b->getBounds(), Rect(52, 0, 100, 12));
    EXPECT_EQ(c->getBounds(), Rect(0, 21, 20, 40));
    // Zero works as one column: the widest child's 40, and three cells of the tallest child's 12
    // with two gaps.
    pane->setColumns(0);
    EXPECT_EQ(pane->computeSize(-1, -1), Point(40, 12 * 3 + 2 * 2));
}

TEST(Panes, GridRowsOfOneMasterShareColumnWidths)
{
    Reference<IGridRow> master(createGridRow(nullptr, 5, true));
    // Naming a master makes both rows use common widths, for each column the larger of the two:
    // max(30, 20) = 30 and max(10, 45) = 45.
    Reference<IGridRow> second(createGridRow(master, 5, true));
    TestChild* m0 = child(30, 10, 30, 10, 200, 10);
    TestChild* m1 = child(10, 10, 10, 10, 200, 10);
    TestChild* s0 = child(20, 12, 20, 12, 200, 12);
    TestChild* s1 = child(45, 12, 45, 12, 200, 12);
    master->add(m0);
    master->add(m1);
    second->add(s0);
    second->add(s1);
    // Both rows are filled before this, because the master's width already depends on the second
    // row's 45. Heights are not shared.
    EXPECT_EQ(master->computeSize(-1, -1), Point(30 + 5 + 45, 10));
    EXPECT_EQ(second->computeSize(-1, -1), Point(80, 12));
    master->setBounds(nullptr, Rect(0, 0, 300, 10), 0);
    second->setBounds(nullptr, Rect(0, 20, 300, 32), 0);
    EXPECT_EQ(m1->getBounds().left, s1->getBounds().left);
    EXPECT_EQ(m0->getBounds(), Rect(0, 0, 30, 10));
    EXPECT_EQ(s0->getBounds(), Rect(0, 20, 30, 32));
    EXPECT_EQ(s1->getBounds(), Rect(35, 20, 80, 32));
    // A column beyond the last answers 0.
    EXPECT_EQ(master->getCellMinimum(7), 0);
}

TEST(Panes, GridRowsWithoutOwnWidthsShareTheRowEqually)
{
    Reference<IGridRow> master(createGridRow(nullptr, 4, false));
    Reference<IGridRow> second(createGridRow(master, 4, false));
    TestChild* m0 = child(30, 10, 30, 10, 500, 10);
    TestChild* m1 = child(10, 10, 10, 10, 500, 10);
    TestChild* s0 = child(20, 10, 20, 10, 500, 10);
    TestChild* s1 = child(45, 10, 45, 10, 500, 10);
    master->add(m0);
    master->add(m1);
    second->add(s0);
    second->add(s1);
    master->computeSize(-1, -1);
    second->setBounds(nullptr, Rect(0, 0, 200, 10), 0);
    master->setBounds(nullptr, Rect(0, 20, 200, 30), 0);
    // A gap is counted for each cell, which makes 193 / 2 = 96. The second cell then ends at 196
    // and the last 4 pixels stay free.
    int share = (200 + 1 - 4 * 2) / 2;
    EXPECT_EQ(m0->getBounds(), Rect(0, 20, share, 30));
    EXPECT_EQ(m1->getBounds(), Rect(share + 4, 20, 2 * share + 4, 30));
    EXPECT_EQ(s1->getBounds().width(), m1->getBounds().width());
}

TEST(Panes, SurroundedPaneForwardsTheLabelColumnToItsCentre)
{
    Reference<ISurroundedPane> pane(createSurroundedPane(3, 3));
    pane->setInsets(Insets(7, 1, 1, 1));
    EXPECT_EQ(pane->minimumColumnWidth(), 0u);
    TableChild* centre = new TableChild();
    centre->minimum = 40;
    pane->setCenter(centre);
    // The pane adds its left inset to the centre's answer, 40 + 7, and takes it off the width it
    // passes down, 60 - 7.
    EXPECT_EQ(pane->minimumColumnWidth(), 47u);
    pane->setColumnWidth(60);
    EXPECT_EQ(centre->imposed, 53u);
    // This is less than the inset. The widths are unsigned, so 3 - 7 would wrap to a huge number;
    // the centre must get 0.
    pane->setColumnWidth(3);
    EXPECT_EQ(centre->imposed, 0u);
    EXPECT_EQ(pane->computeSize(-1, -1), Point(10 + 8, 10 + 2));
}

TEST(Panes, SurroundedPanePlacesBandsSidesAndCentre)
{
    Reference<ISurroundedPane> pane(createSurroundedPane(6, 7));
    pane->setInsets(Insets(2, 3, 4, 5));
    TestChild* top = child(10, 8, 40, 8, 16384, 8);
    TestChild* left = child(12, 10, 12, 30, 12, 16384);
    TestChild* centre = child(20, 20, 50, 40, 16384, 16384);
    pane->setTop(top);
    pane->setLeft(left);
    pane->setCenter(centre);
    // No bottom or right child is set, and no gap is kept for them: the middle runs down to 100 -
    // 5 and the centre across to 200 - 4.
    pane->setBounds(nullptr, Rect(0, 0, 200, 100), 0);
    EXPECT_EQ(top->getBounds(), Rect(2, 3, 196, 11));
    EXPECT_EQ(left->getBounds(), Rect(2, 18, 14, 95));
    EXPECT_EQ(centre->getBounds(), Rect(20, 18, 196, 95));
}

TEST(Panes, DeckShowsOneChildAndHidesTheOneBefore)
{
    Reference<IDeckPane> deck(createDeckPane());
    TestChild* kids[3];
    for (TestChild*& k : kids) {
        k = child(10, 10, 20, 20, 100, 100);
        deck->add(k);
    }
    deck->show(0);
    deck->setBounds(nullptr, Rect(0, 0, 80, 60), 0);
    EXPECT_EQ(kids[0]->getBounds(), Rect(0, 0, 80, 60));
    EXPECT_FALSE(kids[1]->isVisible());
    // Switching empties the old child's rectangle as well as hiding it.
    deck->show(2);
    EXPECT_EQ(deck->getCurrent(), 2);
    EXPECT_FALSE(kids[0]->isVisible());
    EXPECT_EQ(kids[0]->getBounds(), Rect(0, 0, 0, 0));
    EXPECT_TRUE(kids[2]->isVisible());
    deck->setBounds(nullptr, Rect(0, 0, 81, 60), 0);
    EXPECT_EQ(kids[2]->getBounds(), Rect(0, 0, 81, 60));
    // An index past the last child shows nothing: the current one becomes -1 and the size zero.
    deck->show(5);
    EXPECT_EQ(deck->getCurrent(), -1);
    EXPECT_FALSE(kids[2]->isVisible());
    EXPECT_EQ(deck->computeSize(-1, -1), Point(0, 0));
}

TEST(Panes, DeckLabelColumnIsTheWidestOfItsTables)
{
    Reference<IDeckPane> deck(createDeckPane());
    TableChild* a = new TableChild();
    TableChild* b = new TableChild();
    a->minimum = 30;
    b->minimum = 55;
    deck->add(a);
    // This child is no label table and must be passed over.
    deck->add(child(1, 1, 1, 1, 1, 1));
    deck->add(b);
    // Hidden tables count and are given the width too, so the column stays the same when the deck
    // changes its child.
    b->setVisible(false);
    EXPECT_EQ(deck->minimumColumnWidth(), 55u);
    deck->setColumnWidth(70);
    EXPECT_EQ(a->imposed, 70u);
    EXPECT_EQ(b->imposed, 70u);
}

TEST(Panes, StackPaneGivesSpareHeightInOrder)
{
    Reference<IWindow> stack(createStackPane(4, Insets(1, 2, 3, 4)));
    TestChild* a = child(10, 10, 20, 15, 100, 30);
    TestChild* b = child(10, 10, 30, 12, 100, 12);
    TestChild* c = child(5, 5, 10, 10, 100, 50);
    stack->add(a);
    stack->add(b);
    stack->add(c);
    // The first child stops at its preferred 15 though it may be 30. The second is at its maximum
    // of 12, and the third takes 50 of the 59 left below it.
    stack->setBounds(nullptr, Rect(0, 0, 100, 100), 0);
    EXPECT_EQ(a->getBounds(), Rect(1, 2, 97, 17));
    EXPECT_EQ(b->getBounds(), Rect(1, 21, 97, 33));
    EXPECT_EQ(c->getBounds(), Rect(1, 37, 97, 87));
}

TEST(Panes, BalancedPaneCentresTheMiddle)
{
    Reference<IWindow> pane(createBalancedPane(5));
    TestChild* l = child(10, 10, 30, 10, 60, 10);
    TestChild* m = child(20, 12, 20, 12, 20, 12);
    TestChild* r = child(40, 8, 40, 8, 40, 8);
    pane->add(l);
    pane->add(m);
    pane->add(r);
    // The middle child is centred in the whole pane, not between its neighbours' edges: (200 - 20)
    // / 2 = 90. The left one could have 85 but stops at 60.
    pane->setBounds(nullptr, Rect(0, 0, 200, 20), 0);
    EXPECT_EQ(l->getBounds(), Rect(0, 5, 60, 15));
    EXPECT_EQ(m->getBounds(), Rect(90, 4, 110, 16));
    EXPECT_EQ(r->getBounds(), Rect(115, 6, 155, 14));
}

// The small set view in a field pane: rows of check boxes, what a store
// writes into both words, toggled boxes in blue, and an enumeration that is
// filled only after the form opened.
#include <gtest/gtest.h>

#include <string>

#include "kwt/panes/field_pane.h"
#include "gen/form/add_view_to_pane.h"
#include "kwt/view/small_set_view.h"
#include "kwt/widget/check_box.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/gui_pump.h"
#include "tests/views/view_fixture.h"

namespace {

// SetUp gives a test a fresh board with one empty field pane; TearDown clears it. A test that
// needs several panes in turn may clear the board and call SetUp again itself, as the row test
// does.
class SmallSetViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        board = showBoard();
        pane = createFieldPane(false);
        place(board.get(), pane, Rect(0, 0, 500, 400));
    }
    void TearDown() override
    {
        clearBoard(board.get());
        // Handles what is still queued here, so that it does not run during the next test.
        pumpPending();
    }
    Reference<SmallSetView> add(NumberPair* value, IEnum* e, unsigned int columns)
    {
        // The returned reference lets the test go on asking the view. The value is passed by
        // pointer and must outlive the view's use of it.
        Reference<SmallSetView> view(new SmallSetView("Flags", value, e, columns, false));
        addViewToPane(pane, view.get(), string());
        view->load();
        pane->layout();
        pumpPending();
        return view;
    }

    // The field title of the one view in the pane.
    IWindow* title()
    {
        // A null argument asks for the first child, and a child asks for the one after it.
        for (IWindow* w = pane->getChild(nullptr); w; w = pane->getChild(w))
            if (w->cast(TYPE_ID_FIELD_TITLE))
                return w;
        ADD_FAILURE() << "no title";
        // Returning the pane instead of null lets the caller's chained call run on after the
        // failure is recorded.
        return pane;
    }

    Reference<Board> board;
    IFieldPane* pane = nullptr;
};

TEST_F(SmallSetViewTest, RowsOfColumns)
{
    struct Case {
        unsigned int columns;
        uint32_t rows;
    };
    // Five entries in two columns need three rows (2 + 2 + 1). Zero columns means no wrapping, so
    // all five share one row.
    for (Case c : {Case{2, 3}, Case{0, 1}, Case{5, 1}, Case{1, 5}}) {
        Reference<TestEnum> e(new TestEnum({{0, "a"}, {1, "b"}, {2, ""}, {3, "d"}, {4, "e"}}));
        NumberPair value = {0, 0};
        Reference<SmallSetView> view = add(&value, e.get(), c.columns);
        ASSERT_EQ(5u, view->boxCount());
        EXPECT_EQ(c.rows, view->rowCount()) << c.columns;
        // An entry with an empty name still gets its box, under a substitute text.
        EXPECT_EQ("unknown", textOf(view->box(2)));
        // Every box of a row sits in that row, below the row before.
        for (uint32_t i = 1; i < view->rowCount(); ++i)
            EXPECT_GT(view->gridRow(i)->getBounds().top, view->gridRow(i - 1)->getBounds().top) << c.columns;
        // Clears while value and the enumeration of this round still exist, then starts the next
        // round on an empty pane.
        clearBoard(board.get());
        SetUp();
    }
}

TEST_F(SmallSetViewTest, StoreWritesListedBitsIntoOneWordAndKeepsTheOthers)
{
    Reference<TestEnum> e(new TestEnum({{1, "one"}, {2, "two"}, {33, "thirty-three"}}));
    // Bits 1 and 2 listed (33 stands for bit 1 too); bits 5 and 9 unlisted.
    NumberPair value = {(1u << 2) | (1u << 5), (1u << 1) | (1u << 9)};
    Reference<Recorder> told(new Recorder());
    Reference<SmallSetView> view(new SmallSetView("Flags", &value, e.get(), 0, false));
    view->addValueListener(told.get());
    addViewToPane(pane, view.get(), string());
    view->load();
    EXPECT_FALSE(view->box(0)->isChecked());
    EXPECT_TRUE(view->box(1)->isChecked());
    EXPECT_FALSE(view->isModified()); // loading is no change
    // The first word holds bits 2 and 5, but the view's own value has only bit 2, because bit 5 is
    // not listed.
    EXPECT_EQ(1u << 2, *static_cast<uint32_t*>(view->getValue()));

    view->box(0)->setChecked(true);
    EXPECT_TRUE(view->isModified());
    EXPECT_EQ(Color(0, 0, 255), title()->getForeground());
    view->box(1)->setChecked(false);
    // Boxes 0 and 2 both stand for bit 1 (33 = 32 + 1), so both are checked to agree on it.
    view->box(2)->setChecked(true);
    view->store();
    // Bit 1 has moved from the second word to the first and bit 2 the other way: a listed bit ends
    // up in one of the two words. Bits 5 and 9 stay where they were.
    EXPECT_EQ((1u << 1) | (1u << 5), value.first);
    EXPECT_EQ((1u << 2) | (1u << 9), value.second);
    EXPECT_FALSE(view->isModified());
    EXPECT_EQ(SysColor(COLOR_WINDOWTEXT), title()->getForeground());

    // A disabled set reloads instead of writing.
    view->box(0)->setChecked(false);
    view->disable();
    EXPECT_FALSE(view->box(0)->isEnabled());
    // The unchecked box 0 is an edit that this store drops: bit 1 is still set in the first word,
    // so the box comes back checked.
    view->store();
    EXPECT_EQ((1u << 1) | (1u << 5), value.first);
    EXPECT_TRUE(view->box(0)->isChecked());
}

TEST_F(SmallSetViewTest, AnEnumerationFilledLaterBuildsTheBoxes)
{
    Reference<TestEnum> e(new TestEnum(std::map<unsigned int, std::string>()));
    NumberPair value = {1u << 3, 0};
    Reference<SmallSetView> view = add(&value, e.get(), 2);
    EXPECT_EQ(0u, view->boxCount());
    e->set({{1, "one"}, {3, "three"}, {4, "four"}});
    // The second call comes before the first has been acted on. The boxes must still be built
    // once: three, not six.
    e->set({{1, "one"}, {3, "three"}, {4, "four"}});
    EXPECT_EQ(0u, view->boxCount()); // after the current event
    pumpFor(50);
    ASSERT_EQ(3u, view->boxCount());
    EXPECT_EQ(2u, view->rowCount());
    // Box 1 is key 3, whose bit was set in the value before there were any boxes.
    EXPECT_TRUE(view->box(1)->isChecked());
    EXPECT_FALSE(view->box(0)->getBounds().isEmpty()); // laid out again
    e->set({{1, "one"}});
    pumpFor(50);
    EXPECT_EQ(3u, view->boxCount()); // no longer listening
}

TEST_F(SmallSetViewTest, AlignedWithThePreviousSetTheColumnsLineUp)
{
    Reference<TestEnum> wide(new TestEnum({{0, "a long name"}, {1, "b"}, {2, "c"}}));
    Reference<TestEnum> narrow(new TestEnum({{0, "x"}, {1, "a longer name still"}, {2, "z"}}));
    NumberPair first = {0, 0}, second = {0, 0}, third = {0, 0};
    Reference<SmallSetView> a(new SmallSetView("A", &first, wide.get(), 3, false));
    // The true marks this set as aligned with the one added before it, so the order of adding
    // matters. Sets B and C share an enumeration, which leaves alignment as the reason for their
    // different columns.
    Reference<SmallSetView> b(new SmallSetView("B", &second, narrow.get(), 3, true));
    Reference<SmallSetView> c(new SmallSetView("C", &third, narrow.get(), 3, false));
    for (SmallSetView* v : {a.get(), b.get(), c.get()}) {
        addViewToPane(pane, v, string());
        v->load();
    }
    // One layout after all three are added, since the shared columns must fit the long first name
    // of A and the long second name of B.
    pane->layout();
    pumpPending();
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(a->box(i)->getClientAreaBounds().left, b->box(i)->getClientAreaBounds().left) << i;
    // Not aligned: the third set keeps its own columns.
    EXPECT_NE(a->box(2)->getClientAreaBounds().left, c->box(2)->getClientAreaBounds().left);
}

} // namespace

// The selection as users change it: sequences of clicks and navigation keys
// give the selected rows, the anchor, the focused row and the number of
// change notifications.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kwt/table/table_selection.h"
#include "tests/support/fake_table_source.h"
#include "tests/table/table_test_host.h"

namespace {

// Stands for "no row": a press with it lands below the rows, and as an expected anchor or focus it
// says there is none.
const uint32_t NO = TableSelection::NONE;

struct Owner : ISelectionOwner {
    void selectionNotified() override { ++notes; }
    int notes = 0;
};

// Eight rows whose ids (20, 21, ...) differ from their indexes.
struct SelectionFixture {
    // The eight records are added before reload() reads the source, and the cases count on row r
    // holding id 20 + r once this is done.
    SelectionFixture()
    {
        model.setSource(source.get());
        for (uint32_t i = 0; i < 8; ++i)
            source->add(20 + i, FakeRecord(i));
        model.reload();
        model.attach();
    }
    std::set<uint32_t> markedRows()
    {
        std::set<uint32_t> rows;
        for (uint32_t r = 0; r < model.rowCount(); ++r) {
            if (model.markedIds().contains(model.row(r).id))
                rows.insert(r);
        }
        return rows;
    }
    // Gives indexes where the selection itself holds ids: with ids 21 and 23 selected the result
    // is {1, 3}, the form the tables below use.
    std::set<uint32_t> selectedRows()
    {
        std::set<uint32_t> rows;
        for (uint32_t r = 0; r < model.rowCount(); ++r) {
            if (model.selection().contains(model.row(r).id))
                rows.insert(r);
        }
        return rows;
    }
    // The order of the members matters: the model is given the host's address, and the selection
    // the model and the owner's address. Members are destroyed from last to first, so the
    // selection goes first.
    Reference<FakeTableSource> source{new FakeTableSource()};
    CountingHost host;
    TableModel model{false, &host};
    Owner owner;
    TableSelection selection{model, &owner};
};

// PRESS alone stops with the button still down, which lets a case see the state that RELEASE then
// changes; CLICK does both.
enum Op { PRESS, RELEASE, CLICK, RIGHT, KEY, SPACE, ALL };
enum : uint32_t { SHIFT = 1, CTRL = 2, COMMENT = 4 }; // COMMENT: on the row's comment line

struct Step {
    Op op;
    uint32_t arg; // row, or key code
    // RIGHT reads only COMMENT, KEY and SPACE only SHIFT and CTRL, RELEASE and ALL nothing.
    uint32_t mods;
};

struct Case {
    const char* name;
    bool single;
    std::vector<Step> steps;
    std::set<uint32_t> selected;
    uint32_t anchor;
    uint32_t focus;
    int notes;
};

void run(SelectionFixture& f, const Step& s)
{
    bool shift = (s.mods & SHIFT) != 0;
    bool ctrl = (s.mods & CTRL) != 0;
    RowView view{0, 8, 8};
    switch (s.op) {
    case PRESS: f.selection.press(s.arg, shift, ctrl, (s.mods & COMMENT) != 0); break;
    case RELEASE: f.selection.release(); break;
    case CLICK:
        f.selection.press(s.arg, shift, ctrl, (s.mods & COMMENT) != 0);
        f.selection.release();
        break;
    case RIGHT: f.selection.contextClick(s.arg, (s.mods & COMMENT) != 0); break;
    // The target comes from the key and the focused row without the modifiers; Shift and Ctrl go
    // to focusRow(), which decides what the move does to the selection.
    case KEY: f.selection.focusRow(f.selection.navigationTarget(s.arg, view), shift, ctrl); break;
    case SPACE: f.selection.space(shift, ctrl); break;
    case ALL: f.selection.selectAll(); break;
    }
}

const uint32_t UP = TableSelection::UP, DOWN = TableSelection::DOWN, HOME = TableSelection::HOME,
               END = TableSelection::END;

TEST(TableSelection, ClickAndKeySequences)
{
    // Clicks on 1, Shift 3 and Shift 5 select 1 to 3 and then 3 to 5, as the anchor has moved to
    // 3. Shift+down twice from 2 reaches 4 and Shift+up twice comes back, so only row 2 stays
    // after five notifications. A plain click notifies once for press and release together, unless
    // the release reduces a selection that the press had kept.
    const Case cases[] = {
        {"plain click selects one row", false, {{CLICK, 2, 0}}, {2}, 2, 2, 1},
        {"a plain click replaces the selection", false, {{CLICK, 2, 0}, {CLICK, 5, 0}}, {5}, 5, 5, 2},
        {"shift click adds the range and moves the anchor",
         false,
         {{CLICK, 1, 0}, {CLICK, 3, SHIFT}, {CLICK, 5, SHIFT}},
         {1, 2, 3, 4, 5},
         5,
         5,
         3},
        {"shift click upwards from the anchor", false, {{CLICK, 5, 0}, {CLICK, 2, SHIFT}}, {2, 3, 4, 5}, 2, 2, 2},
        {"pressing a selected row keeps the selection",
         false,
         {{CLICK, 1, 0}, {CLICK, 3, SHIFT}, {PRESS, 2, 0}},
         {1, 2, 3},
         2,
         2,
         3},
        {"releasing it reduces the selection to that row",
         false,
         {{CLICK, 1, 0}, {CLICK, 3, SHIFT}, {PRESS, 2, 0}, {RELEASE, 0, 0}},
         {2},
         2,
         2,
         4},
        {"ctrl click flips rows", false, {{CLICK, 1, 0}, {CLICK, 3, CTRL}, {CLICK, 1, CTRL}}, {3}, 1, 1, 3},
        {"a click below the rows clears everything",
         false,
         {{CLICK, 1, 0}, {CLICK, 3, SHIFT}, {CLICK, NO, 0}},
         {},
         NO,
         3,
         3},
        {"single selection: ctrl click leaves one row", true, {{CLICK, 1, 0}, {CLICK, 3, CTRL}}, {3}, 3, 3, 2},
        {"single selection: shift click leaves one row", true, {{CLICK, 1, 0}, {CLICK, 4, SHIFT}}, {4}, 4, 4, 2},
        {"single selection: ctrl+A does nothing", true, {{CLICK, 1, 0}, {ALL, 0, 0}}, {1}, 1, 1, 1},
        {"select all", false, {{CLICK, 1, 0}, {ALL, 0, 0}}, {0, 1, 2, 3, 4, 5, 6, 7}, 1, 1, 2},
        {"right click on an unselected row replaces the selection",
         false,
         {{CLICK, 1, 0}, {CLICK, 3, SHIFT}, {RIGHT, 6, 0}},
         {6},
         3,
         6,
         3},
        {"right click on a selected row keeps it",
         false,
         {{CLICK, 1, 0}, {CLICK, 3, SHIFT}, {RIGHT, 2, 0}},
         {1, 2, 3},
         3,
         2,
         2},
        {"shift+down extends the range",
         false,
         {{CLICK, 2, 0}, {KEY, DOWN, SHIFT}, {KEY, DOWN, SHIFT}},
         {2, 3, 4},
         4,
         4,
         3},
        {"shift+up back over the range shrinks it",
         false,
         {{CLICK, 2, 0}, {KEY, DOWN, SHIFT}, {KEY, DOWN, SHIFT}, {KEY, UP, SHIFT}, {KEY, UP, SHIFT}},
         {2},
         2,
         2,
         5},
        {"shift+up past the start grows the other way",
         false,
         {{CLICK, 2, 0}, {KEY, UP, SHIFT}, {KEY, UP, SHIFT}},
         {0, 1, 2},
         0,
         0,
         3},
        {"a plain key replaces the selection", false, {{CLICK, 1, 0}, {CLICK, 4, SHIFT}, {KEY, DOWN, 0}}, {5}, 5, 5, 3},
        {"ctrl moves the focus only and ctrl+space flips",
         false,
         {{CLICK, 1, 0}, {KEY, DOWN, CTRL}, {KEY, DOWN, CTRL}, {SPACE, 0, CTRL}},
         {1, 3},
         3,
         3,
         4},
        {"ctrl+space on a selected row deselects it", false, {{CLICK, 1, 0}, {SPACE, 0, CTRL}}, {}, 1, 1, 2},
        {"single selection: shift+down moves the one row", true, {{CLICK, 2, 0}, {KEY, DOWN, SHIFT}}, {3}, 3, 3, 2},
        {"home and end", false, {{CLICK, 3, 0}, {KEY, END, 0}, {KEY, HOME, SHIFT}}, {0, 1, 2, 3, 4, 5, 6, 7}, 0, 0, 3},
        {"down stops at the last row", false, {{KEY, END, 0}, {KEY, DOWN, 0}}, {7}, 7, 7, 2},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so neither the selection nor the anchor, the focus or the
        // count carries over.
        SelectionFixture f;
        f.selection.setSingleSelection(c.single);
        for (const Step& s : c.steps)
            run(f, s);
        EXPECT_EQ(f.selectedRows(), c.selected) << c.name;
        // Anchor and focus live in the model, which the selection changes. They can differ, as
        // after the right click on row 6, which moves the focus there and leaves the anchor at 3.
        EXPECT_EQ(f.model.anchorRow, c.anchor) << c.name;
        EXPECT_EQ(f.model.focusedRow, c.focus) << c.name;
        EXPECT_EQ(f.owner.notes, c.notes) << c.name;
    }
}

// A press on a row's comment line marks that line instead of selecting
// the row; Ctrl gathers lines and rows together, a plain press or key on a
// row's cells lets the marks go.
TEST(TableSelection, CommentLinesAreChosenApartFromTheirRows)
{
    // A row can be chosen in two ways, so each case gives two sets. In the Ctrl case row 1 is
    // selected by its cells, and Ctrl on the comment lines of 3 and 5 adds marks without dropping
    // it: {1} selected, {3, 5} marked. With Shift the comment line counts as its row, and nothing
    // is marked.
    const struct {
        const char* name;
        bool single;
        std::vector<Step> steps;
        std::set<uint32_t> selected;
        std::set<uint32_t> marked;
        // A right click leaves it where the last press put it: after a click on 1, a right click
        // on the line of 3 still expects 1.
        uint32_t anchor;
    } cases[] = {
        {"a click on a comment line marks it", false, {{CLICK, 2, COMMENT}}, {}, {2}, 2},
        {"a click on the cells lets the mark go", false, {{CLICK, 2, COMMENT}, {CLICK, 2, 0}}, {2}, {}, 2},
        {"a click on a comment line lets the selection go", false, {{CLICK, 1, 0}, {CLICK, 3, COMMENT}}, {}, {3}, 3},
        {"ctrl gathers lines and rows",
         false,
         {{CLICK, 1, 0}, {CLICK, 3, COMMENT | CTRL}, {CLICK, 5, COMMENT | CTRL}},
         {1},
         {3, 5},
         5},
        {"ctrl on a marked line unmarks it",
         false,
         {{CLICK, 3, COMMENT}, {CLICK, 5, COMMENT | CTRL}, {CLICK, 3, COMMENT | CTRL}},
         {},
         {5},
         3},
        {"a pressed marked line keeps the rest until released",
         false,
         {{CLICK, 3, COMMENT}, {CLICK, 5, COMMENT | CTRL}, {CLICK, 1, CTRL}, {PRESS, 3, COMMENT}},
         {1},
         {3, 5},
         3},
        {"then its release keeps that line alone",
         false,
         {{CLICK, 3, COMMENT}, {CLICK, 5, COMMENT | CTRL}, {CLICK, 1, CTRL}, {PRESS, 3, COMMENT}, {RELEASE, 0, 0}},
         {},
         {3},
         3},
        {"single selection: ctrl marks one line only", true, {{CLICK, 1, 0}, {CLICK, 3, COMMENT | CTRL}}, {}, {3}, 3},
        {"shift on a comment line selects the range of rows",
         false,
         {{CLICK, 1, 0}, {CLICK, 3, COMMENT | SHIFT}},
         {1, 2, 3},
         {},
         3},
        {"a plain key selects the row and lets the mark go", false, {{CLICK, 2, COMMENT}, {KEY, DOWN, 0}}, {3}, {}, 3},
        {"a right click on a comment line chooses it alone", false, {{CLICK, 1, 0}, {RIGHT, 3, COMMENT}}, {}, {3}, 1},
        {"a right click on a chosen line keeps the others",
         false,
         {{CLICK, 3, COMMENT}, {CLICK, 5, COMMENT | CTRL}, {RIGHT, 5, COMMENT}},
         {},
         {3, 5},
         5},
        {"a right click on the cells lets the marks go", false, {{CLICK, 3, COMMENT}, {RIGHT, 4, 0}}, {4}, {}, 3},
    };
    for (const auto& c : cases) {
        SelectionFixture f;
        f.selection.setSingleSelection(c.single);
        for (const Step& s : c.steps)
            run(f, s);
        EXPECT_EQ(f.selectedRows(), c.selected) << c.name;
        EXPECT_EQ(f.markedRows(), c.marked) << c.name;
        EXPECT_EQ(f.model.anchorRow, c.anchor) << c.name;
    }
}

TEST(TableSelection, ReleaseAnswersWhetherAnAnchorIsThereForActivateOnSelect)
{
    SelectionFixture f;
    // A press below the rows leaves no anchor, so the release that follows has nothing to activate
    // and answers false.
    f.selection.press(NO, false, false);
    EXPECT_FALSE(f.selection.release());
    f.selection.press(4, false, false);
    EXPECT_TRUE(f.selection.release());
}

TEST(TableSelection, RowsThatAreGoneAreNeitherSelectedNorFocused)
{
    SelectionFixture f;
    f.selection.press(2, false, false);
    f.selection.press(1, true, false);
    // The rows shrink under the anchor, as a source event would leave them.
    f.source->remove(27);
    // Ids 27, 26 and 25 belong to rows 7, 6 and 5, so rows 0 to 4 remain.
    f.source->remove(26);
    f.source->remove(25);
    // Set by hand to a row past the last one, the state in which a range from the anchor has no
    // start.
    f.model.anchorRow = 6;
    // Without a usable anchor Shift adds just the row.
    f.selection.press(3, true, false);
    // Row 4 must be missing: a range from the old anchor, cut at the last row, would have taken it
    // in.
    EXPECT_EQ(f.selectedRows(), (std::set<uint32_t>{1, 2, 3}));
    EXPECT_EQ(f.model.anchorRow, 3u);
    // Row 9 does not exist, so neither call may move the focus from 3, where the press put it.
    f.selection.focusRow(9, false, false);
    f.selection.contextClick(9);
    EXPECT_EQ(f.model.focusedRow, 3u);
}

struct Nav {
    uint32_t key;
    uint32_t focused;
    // Top row, the row after the last visible one, and the page step: {5, 15, 9} shows rows 5 to
    // 14 and pages by 9.
    RowView view;
    uint32_t rows;
    uint32_t target;
};

TEST(TableSelection, NavigationTargets)
{
    // A page key first goes to the edge of the view and only from there a page on: from 6 to 14,
    // the last visible row, then to 14 + 9 = 23. Results stay within the rows, so a view of 40
    // rows over 3 gives row 2. With the bottom at 0, bottom - 1 would fall below row 0, and 0 is
    // expected.
    const Nav cases[] = {
        {UP, 0, {0, 10, 9}, 30, 0},
        {UP, NO, {5, 15, 9}, 30, 4}, // no focus: from the top visible row
        {DOWN, NO, {5, 15, 9}, 30, 6},
        {DOWN, 29, {20, 30, 9}, 30, 29},
        {HOME, 12, {5, 15, 9}, 30, 0},
        {END, 12, {5, 15, 9}, 30, 29},
        {TableSelection::PAGE_UP, 12, {5, 15, 9}, 30, 5}, // first to the top visible row
        {TableSelection::PAGE_UP, 5, {5, 15, 9}, 30, 0},  // then a page up, not below 0
        {TableSelection::PAGE_UP, 15, {15, 25, 9}, 30, 6},
        {TableSelection::PAGE_DOWN, 6, {5, 15, 9}, 30, 14},  // first to the last visible row
        {TableSelection::PAGE_DOWN, 14, {5, 15, 9}, 30, 23}, // then a page down
        {TableSelection::PAGE_DOWN, 25, {20, 30, 9}, 30, 29},
        {TableSelection::PAGE_DOWN, NO, {0, 0, 9}, 30, 0}, // bottom at row 0 stays 0
        {TableSelection::PAGE_DOWN, 0, {0, 40, 9}, 3, 2},  // the view reaches past the rows
        {DOWN, 0, {0, 10, 9}, 0, NO},                      // no rows: nothing
    };
    for (const Nav& n : cases) {
        CountingHost host;
        TableModel model(false, &host);
        Reference<FakeTableSource> source(new FakeTableSource());
        model.setSource(source.get());
        for (uint32_t i = 0; i < n.rows; ++i)
            source->add(i, FakeRecord(i));
        model.reload();
        model.attach();
        // The focus is written straight into the model, since navigationTarget() takes it from
        // there; this allows a start such as NO without a sequence of clicks.
        model.focusedRow = n.focused;
        Owner owner;
        TableSelection selection(model, &owner);
        EXPECT_EQ(selection.navigationTarget(n.key, n.view), n.target)
            << "key " << n.key << " focused " << n.focused << " top " << n.view.top;
    }
}

} // namespace

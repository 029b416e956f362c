// The rows under the mouse without a window: which row a point hits, where
// a dragged row would go, when a press becomes a drag, where the row lands,
// and what a local copy dragged over the rows may do.
#include <gtest/gtest.h>

#include "kwt/table/row_mouse.h"
#include "kwt/table/rows_text.h"
#include "tests/support/fake_table_source.h"
#include "tests/table/table_test_host.h"

namespace {

const uint32_t NONE = RowMouse::NONE;

// Rows of 15 pixels, ids from 40, in strict ordering; the rows begin 30
// pixels down the window and show 75 pixels.
struct Rows {
    explicit Rows(bool categories = false, uint32_t count = 5)
    {
        model.setSource(source.get());
        if (categories) {
            model.addColumn(group.get(), "Group", 40, "", true, nullptr, false);
            model.setShowCategories(true);
        }
        model.setLineHeight(15);
        for (uint32_t i = 0; i < count; ++i)
            source->add(40 + i, FakeRecord(i, i < 2 ? 1 : 2));
        model.reload();
        model.sortIfPending();
        band.top = 30;
        band.bottom = 105;
        band.maxScrollTop = model.totalHeight() > 75 ? model.totalHeight() - 75 : 0;
        band.dragDistance = Point(4, 4);
    }
    // A point y pixels into row r as the window shows it now.
    Point at(uint32_t r, int32_t y)
    {
        return Point(10, band.top + static_cast<int32_t>(model.rowTop(r) - band.scrollTop) + y);
    }
    // A press on row r (the anchor), as the window records it.
    void press(uint32_t r)
    {
        model.anchorRow = r;
        model.pressPoint = at(r, 7);
    }
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<GroupColumnData> group{new GroupColumnData()};
    CountingHost host;
    TableModel model{true, &host};
    RowMouse mouse{model};
    RowBand band;
};

TEST(RowMouse, APointFindsItsRowAndTheInsertionPointHalfwayDownIt)
{
    Rows t;
    ASSERT_EQ(t.model.rowTop(1), 15u);
    struct Case {
        uint64_t scroll;
        int32_t y;
        uint32_t id, lowerId, row, insertion;
    } const cases[] = {
        {0, 21, NONE, NONE, NONE, 0},  // above the rows, further than the lower half reaches
        {0, 29, NONE, 40, NONE, 0},    // just above: the lower half already lies on row 0
        {0, 30, 40, 40, 0, 0},         // the top of row 0
        {0, 36, 40, 40, 0, 0},         // the upper half of row 0 goes before it
        {0, 37, 40, 41, 0, 1},         // its lower half after it
        {0, 104, 44, NONE, 4, 5},      // the lower half of the last row: the end
        {0, 200, NONE, NONE, NONE, 5}, // below the last row: the end
        {15, 30, 41, 41, 1, 1},        // scrolled down by a row
        {15, 80, 44, 44, 4, 4},        // the upper half of the last row
        {15, 85, 44, NONE, 4, 5},      // its lower half
    };
    for (const Case& c : cases) {
        t.band.scrollTop = c.scroll;
        Point p(10, c.y);
        EXPECT_EQ(t.mouse.idAt(p, false, t.band), c.id) << c.scroll << " " << c.y;
        EXPECT_EQ(t.mouse.idAt(p, true, t.band), c.lowerId) << c.scroll << " " << c.y;
        EXPECT_EQ(t.mouse.rowAt(p, t.band), c.row) << c.scroll << " " << c.y;
        EXPECT_EQ(t.mouse.insertionAt(p, t.band), c.insertion) << c.scroll << " " << c.y;
    }
}

TEST(RowMouse, ACategoryStripHitsNoRowButCountsAsItsRowForTheInsertion)
{
    Rows t(true);
    ASSERT_GT(t.model.row(2).header, 10u); // the second category's strip
    EXPECT_EQ(t.mouse.idAt(t.at(2, 1), false, t.band), NONE);
    EXPECT_EQ(t.mouse.rowAt(t.at(2, 1), t.band), NONE);
    EXPECT_EQ(t.mouse.insertionAt(t.at(2, 1), t.band), 2u);
    EXPECT_EQ(t.mouse.idAt(t.at(2, t.model.row(2).header), false, t.band), 42u);
}

TEST(RowMouse, APressDragsItsRowOnlyPastTheDragDistanceAndLandsWhereLetGo)
{
    struct Case {
        uint32_t anchor;
        uint32_t overRow; // the pointer ends in this row
        int32_t y;        // this far into it
        uint32_t insertion, focus, targetId;
    } const cases[] = {
        {1, 4, 12, 5, 4, NONE}, // the lower half of the last row: to the end
        {3, 0, 0, 0, 0, 40},    // to the top
        {2, 3, 2, 3, 2, 43},    // onto the next row: it stays
        {2, 2, 7, 3, 2, 43},    // let go where it was grabbed
        {0, 2, 9, 3, 2, 43},    // down: the rows between move up
    };
    for (const Case& c : cases) {
        Rows t;
        t.press(c.anchor);
        Point pressed = t.model.pressPoint;
        EXPECT_EQ(t.mouse.start(Point(pressed.x + 4, pressed.y - 4), t.band, false), RowMouse::NOT_YET);
        EXPECT_FALSE(t.mouse.dragging());
        EXPECT_EQ(t.mouse.start(Point(pressed.x, pressed.y + 5), t.band, false), RowMouse::ROW_DRAG);
        EXPECT_EQ(t.model.draggedRow, c.anchor);
        EXPECT_TRUE(t.mouse.track(t.at(c.overRow, c.y), t.band));
        EXPECT_FALSE(t.mouse.track(t.at(c.overRow, c.y), t.band)) << "the same point moves no mark";
        EXPECT_EQ(t.model.dragInsertRow, c.insertion) << c.anchor << " " << c.overRow;
        RowMove move = t.mouse.release();
        EXPECT_EQ(move.row, c.anchor);
        EXPECT_EQ(move.targetId, c.targetId) << c.anchor << " " << c.overRow;
        EXPECT_EQ(t.model.focusedRow, c.focus) << c.anchor << " " << c.overRow;
        EXPECT_FALSE(t.mouse.dragging());
        EXPECT_EQ(t.model.dragInsertRow, NONE);
    }
}

TEST(RowMouse, TheRowToShowIsTheInsertionPointOrTheLastRow)
{
    Rows t;
    t.press(0);
    ASSERT_EQ(t.mouse.start(t.at(1, 7), t.band, false), RowMouse::ROW_DRAG);
    t.mouse.track(t.at(3, 0), t.band);
    EXPECT_EQ(t.mouse.rowToShow(), 3u);
    t.mouse.track(t.at(4, 14), t.band);
    EXPECT_EQ(t.mouse.rowToShow(), 4u); // the insertion at the end shows the last row
}

TEST(RowMouse, WithCopyHooksThePressEndsInASystemDrag)
{
    Rows t;
    t.press(1);
    EXPECT_EQ(t.mouse.start(t.at(3, 0), t.band, true), RowMouse::SYSTEM_DRAG);
    EXPECT_FALSE(t.mouse.dragging());
    EXPECT_EQ(t.model.pressPoint.x, NO_PRESS_POINT.x);
    EXPECT_EQ(t.mouse.start(t.at(4, 0), t.band, true), RowMouse::NOT_YET) << "no press is held any more";
    // Without a press (or its anchor) nothing starts.
    Rows u;
    EXPECT_EQ(u.mouse.start(u.at(3, 0), u.band, false), RowMouse::NOT_YET);
    u.press(1);
    u.model.anchorRow = NONE;
    EXPECT_EQ(u.mouse.start(u.at(3, 0), u.band, false), RowMouse::NOT_YET);
}

TEST(RowMouse, TheDraggedRowIsFoundAgainByItsIdAfterRowsCameAndWent)
{
    Rows t;
    t.press(2); // id 42
    ASSERT_EQ(t.mouse.start(t.at(3, 7), t.band, false), RowMouse::ROW_DRAG);
    t.mouse.track(t.at(4, 12), t.band);
    t.source->remove(40);
    t.model.reload();
    RowMove move = t.mouse.release();
    EXPECT_EQ(move.row, 1u); // 42 is the second row now
    EXPECT_EQ(t.model.row(move.row).id, 42u);

    // A dragged row that went away moves nothing.
    Rows u;
    u.press(2);
    ASSERT_EQ(u.mouse.start(u.at(3, 7), u.band, false), RowMouse::ROW_DRAG);
    u.mouse.track(u.at(4, 12), u.band);
    u.source->remove(42);
    u.model.reload();
    EXPECT_EQ(u.mouse.release().row, NONE);
    EXPECT_FALSE(u.mouse.dragging());
}

TEST(RowMouse, ALocalCopyMovesItsAnchorUnlessOverASelectedRow)
{
    Rows t;
    t.model.select(42);
    t.model.anchorRow = 2;
    struct Case {
        uint32_t overRow;
        int32_t y;
        uint32_t effect, insertMark, targetId;
    } const cases[] = {
        {0, 3, RowMouse::MOVE_EFFECT, 0, 40},
        {1, 9, 0, NONE, 42}, // the lower half of row 1 lies on the selected row 2
        {2, 3, 0, NONE, 42},
        {3, 3, RowMouse::MOVE_EFFECT, 3, 43},
        {4, 12, RowMouse::MOVE_EFFECT, 5, NONE},
    };
    for (const Case& c : cases) {
        Point p = t.at(c.overRow, c.y);
        uint32_t effect = t.mouse.moveEffect(p, t.band);
        EXPECT_EQ(effect, c.effect) << c.overRow << " " << c.y;
        t.mouse.markDrop(effect, p, t.band);
        EXPECT_EQ(t.model.dropInsertRow, c.insertMark) << c.overRow << " " << c.y;
        EXPECT_EQ(t.model.dropRow, NONE) << "a move highlights no row";
        RowMove move = t.mouse.dropMove(p, t.band);
        EXPECT_EQ(move.row, 2u);
        EXPECT_EQ(move.targetId, c.targetId) << c.overRow << " " << c.y;
    }
    EXPECT_EQ(t.mouse.moveEffect(Point(10, 29), t.band), 0u) << "above the rows";
    EXPECT_TRUE(t.mouse.leave());
    EXPECT_EQ(t.model.dropInsertRow, NONE);
    EXPECT_FALSE(t.mouse.leave()) << "the marks were already gone";
    t.model.anchorRow = NONE;
    EXPECT_EQ(t.mouse.dropMove(t.at(0, 3), t.band).row, NONE);
}

TEST(RowMouse, PasteHooksMarksFollowTheirEffectBits)
{
    Rows t;
    struct Case {
        uint32_t effect, highlight, insertion;
    } const cases[] = {
        {0x01, NONE, NONE},
        {0x41, 3, NONE},
        {0x81, NONE, 4},
        {0xC1, 3, 4},
    };
    for (const Case& c : cases) {
        bool changes = c.highlight != t.model.dropRow || c.insertion != t.model.dropInsertRow;
        EXPECT_EQ(t.mouse.markDrop(c.effect, t.at(3, 9), t.band), changes) << c.effect;
        EXPECT_EQ(t.model.dropRow, c.highlight) << c.effect;
        EXPECT_EQ(t.model.dropInsertRow, c.insertion) << c.effect;
    }
    t.mouse.focusDrop(t.at(1, 3), t.band);
    EXPECT_EQ(t.model.focusedRow, 1u);
    t.mouse.focusDrop(Point(10, 200), t.band);
    EXPECT_EQ(t.model.focusedRow, 1u) << "below the rows the focus stays";
}

TEST(RowMouse, AHeldDragScrollsNearTheEdgesOnlyWhereTheViewCanGo)
{
    // Ten rows (150 pixels) in a view of 100: it scrolls down to 50.
    struct Case {
        uint64_t scroll;
        int32_t y;
        int32_t pixels; // after the first 300 ms
    } const cases[] = {
        {0, 40, 0},   // the top band, but the view is at the top
        {10, 30, -1}, // the top band, from its first pixel
        {10, 59, -1}, // to its last
        {10, 60, 0},  // the middle
        {10, 99, 0},  // still the middle
        {10, 100, 1}, // the bottom band
        {0, 129, 1},  // to its last pixel
        {0, 130, 0},  // below the rows
        {50, 110, 0}, // at the bottom already
        {10, 29, 0},  // above the rows
    };
    for (const Case& c : cases) {
        Rows t(false, 10);
        t.band.bottom = 130;
        t.band.maxScrollTop = t.model.totalHeight() - 100;
        ASSERT_EQ(t.band.maxScrollTop, 50u);
        t.band.scrollTop = c.scroll;
        Point p(10, c.y);
        EXPECT_EQ(t.mouse.autoScroll(p, t.band, 1000), 0);
        EXPECT_EQ(t.mouse.autoScroll(p, t.band, 1300), c.pixels) << c.scroll << " " << c.y;
    }
}

// A commented row's first line is its comment while comments are not a
// column; its cells and uncommented rows are not.
TEST(RowMouse, TheCommentLineIsTheFirstLineOfACommentedRow)
{
    Rows t;
    FakeRecord commented(1, 1);
    commented.comment = "uplink";
    t.source->change(41, commented);
    t.model.reload();
    ASSERT_EQ(30u, t.model.rowTop(2) - t.model.rowTop(1)) << "the comment takes a line of its own";
    struct Case {
        uint32_t row;
        int32_t y;
        bool comment;
    } const cases[] = {{1, 2, true}, {1, 14, true}, {1, 15, false}, {0, 2, false}, {2, 2, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.comment, t.mouse.onCommentLine(t.at(c.row, c.y), t.band)) << c.row << " " << c.y;
    t.model.enableComments(true);
    ASSERT_TRUE(t.model.setInlineComments(true));
    EXPECT_FALSE(t.mouse.onCommentLine(t.at(1, 2), t.band)) << "an inline comment is a cell";
}

// The copied text: the chosen rows in the table's order, their visible
// columns' texts between tabs.
TEST(RowsText, TheChosenRowsInTableOrderWithTheirVisibleCells)
{
    Rows t(true);
    Reference<KeyColumnData> key(new KeyColumnData());
    t.model.addColumn(key.get(), "Key", 40, "", true, nullptr, false);
    vector<uint32_t> ids;
    for (uint32_t id : {43u, 40u, 99u})
        ids.add(id);
    EXPECT_EQ(std::string("1\t0\r\n2\t3\r\n"), std::string(rowsText(t.model, ids).c_str()));
    EXPECT_TRUE(rowsText(t.model, vector<uint32_t>()).empty());
}

} // namespace

// The table's window as users work it under Wine: clicks with their
// modifier keys, the navigation keys, select-all and the selection
// listeners; the header's mouse (resize, sort, move), rows dragged and
// dropped, and a real drag through the system.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <set>
#include <string>
#include <vector>

#include "kwt/clipboard/copy_hooks.h"
#include "kwt/clipboard/data_object.h"
#include "kwt/clipboard/paste_hooks.h"
#include "kwt/clipboard/window_handles.h"
#include "kwt/drag_drop/drag_image.h"
#include "kwt/gdi/dpi.h"
#include "kwt/persist/settings_message.h"
#include "kwt/status_bar/status_text.h"
#include "kwt/table/column_hash.h"
#include "kwt/table/itable.h"
#include "kwt/table/table_event.h"
#include "kwt/table/table_ticks.h"
#include "kwt/widget/text_edit.h"
#include "tests/support/fake_table_source.h"
#include "tests/support/gui_pump.h"
#include "tests/support/log_capture.h"
#include "tests/support/system_drag.h"
#include "tests/table/table_frame.h"

namespace {

// A top-level window whose first child fills the whole client area, so the child's own coordinates
// start at the client area's corner. A second child would not be laid out here. The null check
// lets layout run while the frame has no child yet.
class Frame : public IWindow {
public:
    explicit Frame(Rect r) { setBounds(nullptr, r, 0); }
    void realize(IWindow*) override { createCanvas(nullptr, WS_OVERLAPPEDWINDOW, 0, false, nullptr); }
    bool isTopWindow() override { return true; }
    void layout() override
    {
        if (IWindow* child = getChild(nullptr))
            child->setBounds(nullptr, getClientAreaBounds(), 0);
    }
};

// The count is not reset here, so a test compares either the total since the fixture was built or
// the difference from a value it saved.
struct Counter : EventListener {
    void onEvent(IEvent*) override { ++events; }
    int events = 0;
};

// Forty rows whose ids (100, 101, ...) differ from their indexes.
struct Shown {
    // The source, column and rows are in place before the frame creates its window, and the pump
    // handles what creation and showing left in the queue, so tests start from a settled table.
    // Row r has key r and id 100 + r: tests pass positions to click() and compare ids, so row 2
    // appears as 102.
    Shown()
    {
        table->setSource(source.get());
        table->addColumn(data.get(), "Key", 60, "", true, nullptr, false);
        for (uint32_t i = 0; i < 40; ++i)
            source->put(100 + i, FakeRecord(i), i);
        table->addSelectionListener(counter.get());
        frame->add(table);
        frame->create(nullptr);
        frame->setVisible(true);
        pumpPending();
    }
    ~Shown()
    {
        // Tests may end with Shift or Ctrl still set, as the select-all test does with Ctrl. That
        // state does not belong to the fixture, so it is reset here before the next test.
        setModifiers(false, false);
        frame->destroy();
    }
    // A point inside row r (the view at the top).
    Point row(uint32_t r, int32_t x = 20)
    {
        // The y is the header's height of 1.3 em, plus the row's offset within the rows, plus 3
        // pixels to land inside the row. The scroll position is not subtracted, hence the need for
        // a view at the top. The default x of 20 lies over the row number column, so such a click
        // has no data column.
        return Point(x, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(r)) + 3);
    }
    // Copying into an ordered set makes comparisons independent of the order in which the table
    // lists its selection.
    std::set<uint32_t> selected()
    {
        vector<uint32_t> ids;
        table->getSelection(ids);
        return std::set<uint32_t>(ids.begin(), ids.end());
    }
    // The handlers are called directly with the modifier mask a mouse message would carry. Key
    // presses have no such mask, which is why the keyboard tests go through setModifiers instead.
    // The release is part of the click, because a press on an already selected row changes the
    // selection only when the button comes up.
    void click(uint32_t r, int keys)
    {
        table->onLButtonDown(keys, row(r));
        table->onLButtonUp(keys, row(r));
    }
    // The frame is 400 by 300 pixels, too low for forty rows, which the End key check relies on to
    // see the view scroll.
    Reference<Frame> frame{new Frame(Rect(30, 30, 430, 330))};
    Reference<ITable> table{createTable(false)};
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<KeyColumnData> data{new KeyColumnData()};
    Reference<Counter> counter{new Counter()};
};

TEST(TableInput, ClicksSelectRowsByIdAndTellTheListeners)
{
    Shown s;
    s.click(2, 0);
    EXPECT_EQ(s.selected(), (std::set<uint32_t>{102}));
    // The plain click on row 2 is the anchor, so Shift at row 5 selects positions 2 to 5. Ctrl at
    // row 3 then takes just 103 out again. That makes three selection changes and three events.
    s.click(5, MK_SHIFT);
    EXPECT_EQ(s.selected(), (std::set<uint32_t>{102, 103, 104, 105}));
    s.click(3, MK_CONTROL);
    EXPECT_EQ(s.selected(), (std::set<uint32_t>{102, 104, 105}));
    EXPECT_EQ(s.counter->events, 3);
    EXPECT_TRUE(s.table->hasFocus());
    // A press on a selected row keeps the selection until the release.
    s.table->onLButtonDown(0, s.row(4));
    EXPECT_EQ(s.selected(), (std::set<uint32_t>{102, 104, 105}));
    s.table->onLButtonUp(0, s.row(4));
    EXPECT_EQ(s.selected(), (std::set<uint32_t>{104}));
    // Without menu hooks a right click leaves the selection (with hooks it
    // replaces it and opens the menu: the table menu's tests).
    s.table->onRButtonUp(0, s.row(7));
    EXPECT_EQ(s.selected(), (std::set<uint32_t>{104}));
    s.table->removeSelectionListener(s.counter.get());
    // The count is saved after the listener is removed, because the clicks since the last check
    // may have raised it by a number this test does not pin down.
    int before = s.counter->events;
    s.click(1, 0);
    EXPECT_EQ(s.counter->events, before);
}

TEST(TableInput, KeysMoveTheFocusAndShiftExtends)
{
    Shown s;
    s.click(1, 0);
    s.table->onKeyDown(VK_DOWN, 0);
    EXPECT_EQ(s.selected(), (std::set<uint32_t>{102}));
    // With Shift held, the row reached by the plain Down (102) stays the anchor. Two more Downs
    // stretch the range to 104, and Up pulls its moving end back to 103 instead of adding a row.
    setModifiers(true, false);
    s.table->onKeyDown(VK_DOWN, 0);
    s.table->onKeyDown(VK_DOWN, 0);
    EXPECT_EQ(s.selected(), (std::set<uint32_t>{102, 103, 104}));
    s.table->onKeyDown(VK_UP, 0);
    EXPECT_EQ(s.selected(), (std::set<uint32_t>{102, 103}));
    // Shift has to be up before End and Home, since with it they would extend the range instead of
    // leaving one row selected.
    setModifiers(false, false);
    // End brings the last row into view.
    s.table->onKeyDown(VK_END, 0);
    EXPECT_EQ(s.selected(), (std::set<uint32_t>{139}));
    EXPECT_GT(s.table->scrollTop(), 0u);
    s.table->onKeyDown(VK_HOME, 0);
    EXPECT_EQ(s.selected(), (std::set<uint32_t>{100}));
    EXPECT_EQ(s.table->scrollTop(), 0u);
}

TEST(TableInput, CtrlASelectsEverythingExceptInSingleSelection)
{
    Shown s;
    s.click(1, 0);
    setModifiers(false, true);
    s.table->onKeyDown('A', 0);
    vector<uint32_t> ids;
    // getSelection returns the number of selected rows as well as filling the vector.
    EXPECT_EQ(s.table->getSelection(ids), 40u);
    s.table->setSingleSelection(true);
    // Ctrl is let go for the plain click that selects 103, then pressed again for the 'A'. In
    // single selection the Ctrl click on row 5 replaces the selected row instead of adding to it,
    // so 105 stands alone at the end.
    setModifiers(false, false);
    s.click(3, 0);
    setModifiers(false, true);
    s.table->onKeyDown('A', 0);
    s.click(5, MK_CONTROL);
    EXPECT_EQ(s.selected(), (std::set<uint32_t>{105}));
}

// Keeps just the newest text, copied into a std::string so that it can be compared after the call
// has returned.
struct LastText : IStatusText {
    void setText(const string& text) override { last = text.c_str(); }
    std::string last;
};

// The filter answers true for rows that stay shown. Its two number parameters are ignored, and the
// test passes zeros for them.
bool keyBelowTen(IObject* object, uintptr_t, uintptr_t) { return asRecord(object)->key < 10; }

TEST(TableInput, TheStatusTextCountsShownAllAndSelectedRows)
{
    Shown s;
    Reference<LastText> status(new LastText());
    s.table->setStatusText(status.get());
    // Attaching the status text is enough to have the current count written; no change to the
    // table is needed first.
    EXPECT_EQ(status->last, "40 items");
    s.table->setRowFilter(keyBelowTen, 0, 0);
    s.table->reload();
    EXPECT_EQ(status->last, "10 items out of 40");
    s.click(2, 0);
    s.click(4, MK_SHIFT);
    EXPECT_EQ(status->last, "10 items out of 40 (3 selected)");
    // The added record has key 3 and so passes the filter: the shown count goes from 10 to 11 and
    // the total from 40 to 41, while the three selected rows stay selected.
    s.source->add(140, FakeRecord(3));
    EXPECT_EQ(status->last, "11 items out of 41 (3 selected)");
}

// Records what each activation reported, in order. The cast relies on the listener being
// registered with a table's activation alone, where the events are TableEvents.
struct Activations : EventListener {
    void onEvent(IEvent* event) override
    {
        TableEvent* e = static_cast<TableEvent*>(event);
        // An event without a row object is recorded as 999, which no row here has as its key, so
        // it cannot pass for a real row.
        seen.push_back({e->getObject() ? asRecord(e->getObject())->key : 999u, e->getColumn(), e->getTarget(),
                        e->getFlag(), e->isCommentRow()});
    }
    // The comment mark defaults to false, so expectations may list four values and mean an
    // activation off the comment line. The comparison operator is what lets EXPECT_EQ compare
    // whole vectors.
    struct Seen {
        uint32_t key, column, target, flag;
        bool comment = false; // on the row's comment line
        bool operator==(const Seen& o) const
        {
            return key == o.key && column == o.column && target == o.target && flag == o.flag && comment == o.comment;
        }
    };
    std::vector<Seen> seen;
};

TEST(TableInput, ActivationByEnterDoubleClickAndOnSelect)
{
    const uint32_t NO = TableEvent::NONE;
    Shown s;
    Reference<Activations> activations(new Activations());
    s.table->setActivateListener(activations.get(), false);
    s.click(2, 0);
    s.table->onKeyDown(VK_RETURN, 0);
    s.table->onLButtonDblClick(0, s.row(4, 80)); // over "Key", after the row number column
    // Enter reports the focused row with no column and flag 0; the double click reports the column
    // under the mouse and flag 1. Column 0 is "Key", so the row number column is not counted.
    EXPECT_EQ(activations->seen, (std::vector<Activations::Seen>{{2, NO, NO, 0}, {4, 0, NO, 1}}));
    // Also on select: every click and navigation key tells.
    activations->seen.clear();
    s.table->setActivateListener(activations.get(), true);
    s.click(6, 0); // over the row number column: no data column
    s.table->onKeyDown(VK_DOWN, 0);
    // Activations caused by selecting look like Enter: flag 0 and no column. The click on row 6
    // gives key 6, and Down gives key 7.
    EXPECT_EQ(activations->seen, (std::vector<Activations::Seen>{{6, NO, NO, 0}, {7, NO, NO, 0}}));
    s.table->removeActivateListener();
    s.table->onKeyDown(VK_RETURN, 0);
    EXPECT_EQ(activations->seen.size(), 2u);
}

// A double click on a row's comment line says so; below it, on the cells,
// and on a row without a comment it does not.
TEST(TableInput, DoubleClickOnACommentLineIsMarked)
{
    const uint32_t NO = TableEvent::NONE;
    Shown s;
    FakeRecord commented(5);
    commented.comment = "uplink";
    // The comment makes row 5 taller and pushes the later rows down. The pump lets the table take
    // in the change before any point is worked out, as row() reads the row offsets at the time of
    // the call.
    s.source->change(105, commented);
    pumpPending();
    Reference<Activations> activations(new Activations());
    s.table->setActivateListener(activations.get(), false);
    const int32_t line = static_cast<int32_t>(s.table->model().lineHeight());
    s.table->onLButtonDblClick(0, s.row(5, 80));
    Point cells = s.row(5, 80);
    // The comment line is at the top of the row, so one line height further down is still row 5
    // but over its cells.
    cells.y += line;
    s.table->onLButtonDblClick(0, cells);
    s.table->onLButtonDblClick(0, s.row(6, 80));
    EXPECT_EQ(activations->seen,
              (std::vector<Activations::Seen>{{5, 0, NO, 1, true}, {5, 0, NO, 1, false}, {6, 0, NO, 1, false}}));
}

// The same forty rows with a find edit below them, in a frame 30 pixels higher than Shown's. Here
// the tests look at the focused row's position, which equals its key, rather than at ids.
struct WithFind {
    WithFind()
    {
        table->setSource(source.get());
        table->addColumn(data.get(), "Key", 60, "", true, nullptr, false);
        for (uint32_t i = 0; i < 40; ++i)
            source->put(100 + i, FakeRecord(i), i);
        table->setFindEdit(edit);
        // The order of the two adds matters: FindFrame::layout takes the first child for the table
        // and the second for the edit.
        frame->add(table);
        frame->add(edit);
        frame->create(nullptr);
        frame->setVisible(true);
        pumpPending();
    }
    ~WithFind()
    {
        setModifiers(false, false);
        frame->destroy();
    }
    uint32_t focused() { return table->model().focusedRow; }
    // Typing into the edit as the user does, '\b' deleting back.
    void type(const char* keys)
    {
        // Each character goes straight to the edit's handler, so the edit receives it whether or
        // not it has the focus. The pump afterwards handles anything the typing queued before the
        // caller checks the result.
        for (const char* k = keys; *k; ++k)
            edit->onChar(*k, 0);
        pumpPending();
    }
    std::string text() { return edit->getText().c_str(); }
    Reference<FindFrame> frame{new FindFrame(Rect(30, 30, 430, 360))};
    Reference<ITable> table{createTable(false)};
    Reference<ITextEdit> edit{createTextEdit(false, false, false)};
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<KeyColumnData> data{new KeyColumnData()};
};

TEST(TableFindEdit, TypingFindsAndTheKeysContinue)
{
    WithFind f;
    f.edit->requestFocus();
    // Rows match when their key contains the text. "3" finds row 3, and Ctrl+G and F3 go on to 13
    // and 23. A second "3" makes the text "33", found at row 33.
    f.type("3");
    EXPECT_EQ(f.focused(), 3u);
    setModifiers(false, true);
    f.table->onKeyDown('G', 0);
    EXPECT_EQ(f.focused(), 13u);
    setModifiers(false, false);
    f.table->onKeyDown(VK_F3, 0);
    EXPECT_EQ(f.focused(), 23u);
    f.type("3");
    EXPECT_EQ(f.focused(), 33u);
    f.type("\b"); // deleting back: where "3" was last found
    // If the deletion had not worked, the row checks below would be about another text, so the
    // test stops here.
    ASSERT_EQ(f.text(), "3");
    EXPECT_EQ(f.focused(), 23u);
    // The last row is in view after a find there.
    f.type("9");
    // The "9" is appended to the remaining "3", so the search is for "39", which is the last row.
    EXPECT_EQ(f.focused(), 39u);
    EXPECT_GT(f.table->scrollTop(), 0u);
}

TEST(TableFindEdit, FocusMovesBetweenTableAndEditAndClicksClear)
{
    WithFind f;
    f.table->requestFocus();
    // The slash moves the focus into the edit without being typed there: after the next two
    // characters the text is "12" and not "/12".
    f.table->onChar('/', 0);
    EXPECT_TRUE(f.edit->hasFocus());
    f.type("12");
    ASSERT_EQ(f.text(), "12");
    EXPECT_EQ(f.focused(), 12u);
    MSG esc = {};
    esc.message = WM_KEYDOWN;
    esc.wParam = VK_ESCAPE;
    // While there is a find text the table claims Esc, so a dialog around it would pass the key on
    // instead of treating it as Cancel. Once the text is empty the answer is 0 and Esc belongs to
    // the dialog again.
    EXPECT_EQ(f.table->getDialogCode(&esc), static_cast<unsigned>(DLGC_WANTALLKEYS));
    // Esc in the edit empties it and gives the focus to the table.
    f.table->onKeyDown(VK_ESCAPE, 0);
    EXPECT_EQ(f.text(), "");
    EXPECT_TRUE(f.table->hasFocus());
    EXPECT_EQ(f.table->getDialogCode(&esc), 0u);
    setModifiers(false, true);
    f.table->onKeyDown('F', 0);
    EXPECT_TRUE(f.edit->hasFocus());
    setModifiers(false, false);
    f.type("7");
    // From row 12 the next key containing "7" is 17; a search from the top would have stopped at
    // row 7.
    EXPECT_EQ(f.focused(), 17u); // without history: onwards from the focused row
    // A click in the table empties the edit.
    Point p(20, getEMSize(1.3f) + 3);
    f.table->onLButtonDown(0, p);
    f.table->onLButtonUp(0, p);
    EXPECT_EQ(f.text(), "");
    uint32_t clicked = f.focused();
    // The click hits whichever row is first in view, and that depends on how far the finds
    // scrolled. The test therefore remembers the row and just makes sure that it is not the found
    // one, so that F3 moving back to 17 would show.
    EXPECT_NE(clicked, 17u);
    // F3 needs a find text.
    f.table->onKeyDown(VK_F3, 0);
    EXPECT_EQ(f.focused(), clicked);
}

TEST(TableFindEdit, AnEditThatOutlivesTheTableNoLongerReachesIt)
{
    // The edit lives in a window of its own, so it remains usable after the table's frame is
    // destroyed.
    Reference<Frame> outer(new Frame(Rect(500, 30, 700, 60)));
    Reference<ITextEdit> edit(createTextEdit(false, false, false));
    outer->add(edit);
    outer->create(nullptr);
    outer->setVisible(true);
    {
        // The inner block ends the table's life: leaving it destroys the frame and drops the
        // fixture's references while the edit goes on.
        WithFind f;
        f.table->setFindEdit(edit);
        edit->requestFocus();
        // Keys the edit does not use work the table meanwhile.
        EXPECT_TRUE(edit->onKeyDown(VK_DOWN, 0));
        EXPECT_EQ(f.table->model().focusedRow, 1u); // down from the top row
    }
    edit->requestFocus();
    ASSERT_TRUE(edit->hasFocus());
    // The same key that moved the table's focus a moment ago is now reported as not handled, which
    // shows that the edit has let go of the table.
    EXPECT_FALSE(edit->onKeyDown(VK_DOWN, 0));
    outer->destroy();
}

// Runs the pump for a while, timers included.
void pumpFor(DWORD ms)
{
    // The elapsed time is an unsigned difference, so it stays right when the tick count wraps:
    // from 0xFFFFFFF0 to 0x10 gives 32. The loop pumps at least once, even for 0 ms, and the short
    // sleeps keep it from using a whole processor while it waits for timers.
    DWORD start = GetTickCount();
    do {
        pumpPending();
        Sleep(10);
    } while (GetTickCount() - start < ms);
}

// With a null module LoadCursor returns the shared system cursor, so handles for the same id can
// be compared with each other and are not to be destroyed.
HCURSOR systemCursor(LPCSTR id) { return LoadCursorA(nullptr, id); }

struct Moves : EventListener {
    void onEvent(IEvent* event) override
    {
        TableEvent* e = static_cast<TableEvent*>(event);
        seen.push_back({e->getObject() ? asRecord(e->getObject())->key : 999u, e->getTarget()});
    }
    std::vector<std::pair<uint32_t, uint32_t>> seen; // dragged row's key, target id
};

// Data columns of 100 pixels (at 96 DPI) over rows with ids 100 + key, in a
// frame of the given width; strict ordering through a move listener.
struct Board {
    // All columns read the same data object and differ in name alone, so tests find them by name.
    // The move listener is what switches strict ordering on, so it is set just for boards that ask
    // for it, and before the window exists.
    Board(const std::vector<const char*>& names, uint32_t rowCount, int32_t width = 400, bool strict = false)
        : frame(new Frame(Rect(30, 30, 30 + width, 330)))
    {
        table->setSource(source.get());
        for (const char* name : names)
            table->addColumn(data.get(), name, 100, "", true, nullptr, false);
        for (uint32_t i = 0; i < rowCount; ++i)
            source->put(100 + i, FakeRecord(i), i);
        if (strict)
            table->setMoveListener(moves.get());
        frame->add(table);
        frame->create(nullptr);
        frame->setVisible(true);
        pumpPending();
    }
    ~Board()
    {
        setModifiers(false, false);
        // The column scrolling test destroys the frame itself, so the destructor does this just
        // for a table that still has its window.
        if (table->isRealized())
            frame->destroy();
    }
    // The index counts all the model's columns, the table's own included, and changes when a
    // column is moved, so it is looked up afresh each time. left() and right() need the name of an
    // existing column.
    uint32_t index(const char* name)
    {
        for (uint32_t i = 0; i < table->model().columnCount(); ++i)
            if (std::string(table->model().column(i)->name.c_str()) == name)
                return i;
        return TableModel::NONE;
    }
    // The column's cell in window x.
    int32_t left(const char* name)
    {
        // Starts at minus the horizontal scroll and adds the scaled widths of the visible columns
        // in front. With 100 pixel columns at 96 DPI, B starts 100 pixels after A, or 60 if the
        // view is scrolled by 40 and A starts at 0 unscrolled.
        int32_t x = -static_cast<int32_t>(table->scrollLeft());
        for (uint32_t i = 0; i < index(name); ++i)
            if (table->model().column(i)->visible)
                x += static_cast<int32_t>(table->model().column(i)->scaledWidth);
        return x;
    }
    int32_t right(const char* name)
    {
        // This is the first pixel after the column, so the tests take one off to press on its last
        // pixel.
        return left(name) + static_cast<int32_t>(table->model().column(index(name))->scaledWidth);
    }
    Point header(int32_t x) { return Point(x, getEMSize(1.3f) / 2); }
    Point row(uint32_t r, int32_t dy = 3)
    {
        return Point(150, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(r)) + dy);
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        // The bounds leave out the system columns in front and the one column after the data
        // columns, so the result holds just the names the test gave, in their present order.
        for (uint32_t i = TableModel::SYSTEM_COLUMNS; i + 1 < table->model().columnCount(); ++i)
            out.push_back(table->model().column(i)->name.c_str());
        return out;
    }
    void post(UINT message, WPARAM keys, const Point& p)
    {
        // The message takes the way of real input through the window procedure, and the pump
        // delivers it before post() returns. MAKELPARAM keeps 16 bits of each coordinate, so the
        // negative x of a far drag to the left arrives as a signed 16-bit value.
        PostMessageA(table->getHandle(), message, keys, MAKELPARAM(p.x, p.y));
        pumpPending();
    }
    // The path must not be empty, because the button is released at its last point.
    void drag(const Point& from, const std::vector<Point>& path)
    {
        table->onLButtonDown(0, from);
        for (const Point& p : path)
            table->onMouseMove(MK_LBUTTON, p);
        table->onLButtonUp(0, path.back());
    }
    Reference<Frame> frame;
    Reference<ITable> table{createTable(false)};
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<KeyColumnData> data{new KeyColumnData()};
    Reference<Moves> moves{new Moves()};
};

TEST(TableMouse, AnEdgeDragResizesDownToSixPixelsUnderTheSizeCursor)
{
    Board b({"A", "B"}, 5);
    Column* a = b.table->model().column(b.index("A"));
    uint32_t before = a->scaledWidth;
    // The last pixel inside A, where a press takes hold of the edge rather than the header.
    int32_t edge = b.right("A") - 1;
    HCURSOR size = systemCursor(IDC_SIZEWE);
    HCURSOR arrow = systemCursor(IDC_ARROW);
    EXPECT_EQ(b.table->getCursor(b.header(edge)), size);
    EXPECT_EQ(b.table->getCursor(b.header(b.left("A") + 30)), arrow);
    EXPECT_EQ(b.table->getCursor(Point(edge, b.row(1).y)), arrow); // rows have no edges
    // Through the window's messages, as the system delivers them.
    b.post(WM_LBUTTONDOWN, MK_LBUTTON, b.header(edge));
    b.post(WM_MOUSEMOVE, MK_LBUTTON, b.header(edge + 30));
    EXPECT_EQ(a->scaledWidth, before + 30);
    EXPECT_EQ(b.table->getCursor(b.header(300)), size); // while resizing, anywhere
    b.post(WM_MOUSEMOVE, MK_LBUTTON, b.header(edge - 500));
    EXPECT_EQ(a->scaledWidth, 6u);
    // The column keeps its width twice: scaled for the screen, and unscaled so that it does not
    // depend on the DPI. The drag changes both, but leaves the default width that addColumn was
    // given.
    EXPECT_EQ(a->width, static_cast<uint32_t>(unscaleFromDPI(6)));
    EXPECT_EQ(a->defaultWidth, 100u);
    b.post(WM_LBUTTONUP, 0, b.header(edge - 500));
    // With the button up, a move to the right must leave the width alone; a resize still under way
    // would widen the column here.
    b.post(WM_MOUSEMOVE, 0, b.header(edge + 100));
    EXPECT_EQ(a->scaledWidth, 6u);
    EXPECT_EQ(b.table->getCursor(b.header(300)), arrow);
    // Shift and Ctrl with a press log every column's width.
    {
        LogCapture log;
        b.table->onLButtonDown(MK_SHIFT | MK_CONTROL, b.row(1));
        b.table->onLButtonUp(MK_SHIFT | MK_CONTROL, b.row(1));
        // The log shows the unscaled width, so A's line is built from the value after the resize,
        // while B still has its original 100 at whatever DPI the test runs.
        std::string line = "A=" + std::to_string(a->width) + "\n";
        EXPECT_TRUE(log.contains(line.c_str())) << log.text();
        EXPECT_TRUE(log.contains("B=100\n")) << log.text();
    }
    // Past the right edge a column can only shrink, and never wraps.
    int32_t bEdge = b.right("B") - 1;
    b.drag(b.header(bEdge), {b.header(bEdge + 5000)});
    Column* second = b.table->model().column(b.index("B"));
    EXPECT_LE(static_cast<int32_t>(second->scaledWidth) + b.left("B"), 400);
}

TEST(TableMouse, HeaderClicksSortAndADraggedHeaderMovesItsColumnIntoTheSavedOrder)
{
    Board b({"A", "B", "C"}, 5);
    vector<uint32_t> codes;
    b.table->getSortOrder(codes);
    ASSERT_EQ(std::vector<uint32_t>(codes.begin(), codes.end()), (std::vector<uint32_t>{0}));
    Point onB = b.header(b.left("B") + 20);
    b.table->onLButtonDown(0, onB);
    EXPECT_EQ(b.table->model().pressedHeader, b.index("B")); // drawn pressed
    b.table->onLButtonUp(0, onB);
    EXPECT_EQ(b.table->model().pressedHeader, TableModel::NONE);
    // A double click on the new primary column: its second press arrives as
    // the double click, then the release.
    b.table->onLButtonDblClick(0, onB);
    b.table->onLButtonUp(0, onB);
    codes.clear();
    b.table->getSortOrder(codes);
    // The clicks put B's entry in front as the new primary, and the old primary's 0 moves to
    // second place.
    EXPECT_EQ(std::vector<uint32_t>(codes.begin(), codes.end()), (std::vector<uint32_t>{254, 0}));

    // A within the drag distance is still a press; past it the column moves.
    Point onA = b.header(b.left("A") + 20);
    b.table->onLButtonDown(0, onA);
    b.table->onMouseMove(MK_LBUTTON, Point(onA.x + GetSystemMetrics(SM_CXDRAG), onA.y));
    EXPECT_EQ(b.table->model().movingColumn, TableModel::NONE);
    EXPECT_EQ(b.table->model().pressedHeader, b.index("A"));
    b.table->onMouseMove(MK_LBUTTON, b.header(b.right("B") - 10));
    EXPECT_EQ(b.table->model().movingColumn, b.index("A"));
    // The pointer is near B's right edge, so the gap meant is the one after B, given as the index
    // of the column that will follow it. Releasing there turns A, B, C into B, A, C.
    EXPECT_EQ(b.table->model().columnInsertAt, b.index("C"));
    HCURSOR moving = b.table->getCursor(b.header(10));
    EXPECT_NE(moving, nullptr);
    EXPECT_NE(moving, systemCursor(IDC_ARROW));
    EXPECT_NE(moving, systemCursor(IDC_SIZEWE));
    b.table->onLButtonUp(0, b.header(b.right("B") - 10));
    EXPECT_EQ(b.names(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(b.table->model().movingColumn, TableModel::NONE);
    codes.clear();
    b.table->getSortOrder(codes);
    EXPECT_EQ(codes.size(), 2u); // a move is no click
    Reference<IMessage> settings(createMessage());
    b.table->saveLayout(settings, 0);
    string* order = settings->get("order");
    ASSERT_NE(order, nullptr);
    // The saved order holds the moved column's hash followed by that of the column it now stands
    // behind, two bytes each with the low byte first: four bytes for A after B.
    uint16_t a = columnHash("A"), bh = columnHash("B");
    std::string expected{static_cast<char>(a & 0xFF), static_cast<char>(a >> 8), static_cast<char>(bh & 0xFF),
                         static_cast<char>(bh >> 8)};
    // The string is built with its length because a hash may contain a zero byte, which would end
    // a plain C string early.
    EXPECT_EQ(std::string(order->c_str(), order->size()), expected);
}

TEST(TableMouse, AColumnDraggedPastTheEdgeScrollsEvery400MsUntilReleased)
{
    Board b({"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7"}, 5, 400);
    Point start = b.header(b.left("C0") + 20);
    // The frame is 400 pixels wide, so 460 is past its right edge. The smaller move before it is
    // what turns the press into a column move.
    Point outside = b.header(460);
    b.table->onLButtonDown(0, start);
    b.table->onMouseMove(MK_LBUTTON, b.header(start.x + 20));
    ASSERT_EQ(b.table->model().movingColumn, b.index("C0"));
    b.table->onMouseMove(MK_LBUTTON, outside);
    uint32_t first = b.table->scrollLeft();
    EXPECT_GT(first, 0u); // one column at once
    // While the timer runs, a move scrolls again only 16 pixels further.
    b.table->onMouseMove(MK_LBUTTON, b.header(outside.x + 10));
    EXPECT_EQ(b.table->scrollLeft(), first);
    b.table->onMouseMove(MK_LBUTTON, b.header(outside.x + 16));
    uint32_t second = b.table->scrollLeft();
    EXPECT_GT(second, first);
    first = second;
    // One second covers two timer periods of 400 ms, but the test asks just for some progress, so
    // a slow machine does not fail it.
    pumpFor(1000);
    uint32_t later = b.table->scrollLeft();
    EXPECT_GT(later, first); // then every 400 ms
    b.table->onLButtonUp(0, outside);
    uint32_t released = b.table->scrollLeft();
    pumpFor(900);
    EXPECT_EQ(b.table->scrollLeft(), released);
    EXPECT_NE(b.names()[0], "C0");
    // Destroyed in the middle of a move: no timer fires into it.
    b.table->onLButtonDown(0, b.header(30));
    b.table->onMouseMove(MK_LBUTTON, b.header(60));
    // A point left of the window asks for scrolling in the other direction, so the frame is
    // destroyed with a column still held outside the view.
    b.table->onMouseMove(MK_LBUTTON, b.header(-60));
    ASSERT_NE(b.table->model().movingColumn, TableModel::NONE);
    b.frame->destroy();
    uint32_t left = b.table->scrollLeft();
    pumpFor(900);
    EXPECT_EQ(b.table->scrollLeft(), left);
    EXPECT_EQ(b.table->model().movingColumn, TableModel::NONE);
}

TEST(TableRowDrag, StrictOrderingMovesARowBelowTheLastOrOntoTheNext)
{
    Board b({"A"}, 5, 400, true);
    EXPECT_TRUE(b.table->model().isStrictOrdering());
    EXPECT_EQ(b.table->model().column(0)->visible, 0); // the mode alone
    int32_t distance = GetSystemMetrics(SM_CYDRAG);
    // Sixty pixels under the last of the five rows, so the insert position is 5, one past the last
    // row, and the listener is told NONE in place of a row id.
    Point below(150, b.row(4).y + 60);
    b.table->onLButtonDown(0, b.row(1));
    b.table->onMouseMove(MK_LBUTTON, Point(150, b.row(1).y + distance));
    EXPECT_EQ(b.table->model().draggedRow, TableModel::NONE); // not yet
    b.table->onMouseMove(MK_LBUTTON, below);
    EXPECT_EQ(b.table->model().draggedRow, 1u);
    EXPECT_EQ(b.table->model().dragInsertRow, 5u);
    EXPECT_NE(b.table->getCursor(below), systemCursor(IDC_ARROW));
    b.table->onLButtonUp(0, below);
    EXPECT_EQ(b.moves->seen, (std::vector<std::pair<uint32_t, uint32_t>>{{1, TableEvent::NONE}}));
    // The listener merely records the move, so the rows do not change places. The focus still goes
    // to where the row would end up: taken out of position 1 and put last of five, that is
    // position 4.
    EXPECT_EQ(b.table->model().focusedRow, 4u);
    EXPECT_EQ(b.table->model().draggedRow, TableModel::NONE);
    EXPECT_EQ(b.table->model().dragInsertRow, TableModel::NONE);
    // Onto the next row: its id, and the focus stays.
    b.moves->seen.clear();
    // The first step is 9 pixels from the press, enough to start the drag at the usual drag
    // distance of 4; the second is on row 2. The target 102 means in front of that row, where row
    // 1 already stands.
    b.drag(b.row(1), {b.row(1, 12), b.row(2, 0)});
    EXPECT_EQ(b.moves->seen, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 102}}));
    EXPECT_EQ(b.table->model().focusedRow, 1u);
    // A press that stays within the drag distance moves nothing.
    b.moves->seen.clear();
    b.drag(b.row(3), {b.row(3, 4)});
    EXPECT_TRUE(b.moves->seen.empty());
    // Without the listener strict ordering ends.
    b.table->removeMoveListener(b.moves.get());
    EXPECT_FALSE(b.table->model().isStrictOrdering());
}

TEST(TableRowDrag, ADragBelowTheViewScrollsEvery200MsUntilReleased)
{
    Board b({"A"}, 40, 400, true);
    Point below(150, 330);
    b.table->onLButtonDown(0, b.row(1));
    // The drag is started inside the view, 12 pixels below the press, before the pointer goes on
    // to y 330, which is below a frame 300 pixels high.
    b.table->onMouseMove(MK_LBUTTON, b.row(1, 15));
    b.table->onMouseMove(MK_LBUTTON, below);
    uint32_t first = b.table->scrollTop();
    EXPECT_GT(first, 0u);
    pumpFor(700);
    EXPECT_GT(b.table->scrollTop(), first);
    b.table->onLButtonUp(0, below);
    uint32_t released = b.table->scrollTop();
    pumpFor(500);
    EXPECT_EQ(b.table->scrollTop(), released);
    // A release outside the view still completes the drag, and the scrolling on the way reports no
    // moves of its own.
    ASSERT_EQ(b.moves->seen.size(), 1u);
    EXPECT_EQ(b.moves->seen[0].first, 1u);
}

TEST(TableRowDrag, TheDragImageShowsTheSelectedRowsFromWhereTheyWereGrabbed)
{
    Board b({"A"}, 6);
    Reference<DragImage> image(new DragImage());
    EXPECT_FALSE(b.table->createDragImage(image.get(), b.row(2))); // nothing selected
    b.table->onLButtonDown(0, b.row(1));
    b.table->onLButtonUp(0, b.row(1));
    b.table->onLButtonDown(MK_SHIFT, b.row(2));
    b.table->onLButtonUp(MK_SHIFT, b.row(2));
    Point grab(40, b.row(2, 4).y);
    ASSERT_TRUE(b.table->createDragImage(image.get(), grab));
    SHDRAGIMAGE* record = image->record();
    TableModel& m = b.table->model();
    int32_t top = getEMSize(1.3f) + static_cast<int32_t>(m.rowTop(1));
    EXPECT_EQ(record->ptOffset.x, grab.x);
    // The offset says where in the image the pointer is. The image begins at the top of row 1, the
    // first selected row, though row 2 was grabbed: the offset is the height of row 1 plus 4.
    EXPECT_EQ(record->ptOffset.y, grab.y - top);
    // The width follows the grab point and not the columns: a grab at x 40 gives 240 pixels.
    EXPECT_EQ(record->sizeDragImage.cx, grab.x + 200);
    EXPECT_EQ(record->sizeDragImage.cy, static_cast<LONG>(m.rowTop(3) - m.rowTop(1) + 7));
    EXPECT_NE(record->hbmpDragImage, nullptr);
}

// Paste hooks that answer with whatever effect the test has set and note each point they are asked
// about, so a test can tell a refusal from not being asked at all.
struct Pastes : IPasteHooks {
    unsigned int canPaste(IBase*, IDataObject*, const Point& where) override
    {
        asked.push_back(where);
        return effect;
    }
    bool paste(IBase*, IDataObject*, const Point& where) override
    {
        pasted.push_back(where);
        return true;
    }
    void dragLeft(IBase*, IDataObject*) override { ++leaves; }
    unsigned int effect = 0;
    std::vector<Point> asked;
    std::vector<Point> pasted;
    int leaves = 0;
};

TEST(TableDrop, PasteHooksDecideTheEffectHighlightAndMarker)
{
    Board b({"A"}, 40);
    Reference<Pastes> hooks(new Pastes());
    b.table->setPasteHooks(hooks.get());
    TableModel& m = b.table->model();
    // The hooks' answer carries two things. Its low bits are the drop effect handed back to the
    // system; 0x40 asks for the row to be highlighted and 0x80 for the insertion marker. So
    // DROPEFFECT_COPY | 0x40 is 0x41, returns 1 and highlights row 3 without a marker. An answer
    // of 0 also clears what the previous case had drawn.
    struct Case {
        unsigned int effect;
        uint32_t answer, highlight, insertAt;
    } const cases[] = {
        {DROPEFFECT_COPY | 0x40, DROPEFFECT_COPY, 3, TableModel::NONE},
        {DROPEFFECT_MOVE | 0x80, DROPEFFECT_MOVE, TableModel::NONE, 3},
        {DROPEFFECT_MOVE | 0xC0, DROPEFFECT_MOVE, 3, 3},
        {0, 0, TableModel::NONE, TableModel::NONE},
    };
    for (const Case& c : cases) {
        hooks->effect = c.effect;
        EXPECT_EQ(b.table->dragOver(nullptr, 0, b.row(3, 1)), c.answer) << c.effect;
        EXPECT_EQ(m.dropRow, c.highlight) << c.effect;
        EXPECT_EQ(m.dropInsertRow, c.insertAt) << c.effect;
    }
    // Over the header the hooks are not asked.
    size_t asked = hooks->asked.size();
    EXPECT_EQ(b.table->dragOver(nullptr, 0, b.header(20)), 0u);
    EXPECT_EQ(hooks->asked.size(), asked);
    // Both marks are switched on so that leaving has both to clear.
    hooks->effect = DROPEFFECT_COPY | 0xC0;
    b.table->dragOver(nullptr, 0, b.row(2));
    b.table->dragLeave();
    EXPECT_EQ(hooks->leaves, 1);
    EXPECT_EQ(m.dropRow, TableModel::NONE);
    EXPECT_EQ(m.dropInsertRow, TableModel::NONE);
    b.table->dragOver(nullptr, 0, b.row(2));
    // The drop goes by its own point, row 5, and not by row 2 of the last dragOver. It returns 1,
    // the copy effect without the two display bits.
    EXPECT_EQ(b.table->drop(nullptr, 0, b.row(5)), 1u);
    ASSERT_EQ(hooks->pasted.size(), 1u);
    EXPECT_EQ(hooks->pasted[0], b.row(5));
    EXPECT_EQ(m.focusedRow, 5u);
    EXPECT_EQ(m.dropRow, TableModel::NONE);
}

TEST(TableDrop, StrictOrderingTakesBackOnlyItsOwnRowsAsAMove)
{
    Board b({"A"}, 8, 400, true);
    Board other({"A"}, 1);
    b.table->onLButtonDown(0, b.row(1));
    b.table->onLButtonUp(0, b.row(1));
    // The two data objects differ in their source: this board for one, another table for the
    // other. That alone decides whether the rows count as the table's own. They are held by plain
    // pointers, so the test releases them itself at the end.
    IDataObject* local = createDataObject(nullptr);
    addSource(local, b.table.get());
    addTarget(local, b.table.get());
    IDataObject* foreign = createDataObject(nullptr);
    addSource(foreign, other.table.get());
    addTarget(foreign, b.table.get());
    TableModel& m = b.table->model();
    EXPECT_EQ(b.table->dragOver(local, 0, b.row(3, 1)), static_cast<unsigned>(DROPEFFECT_MOVE));
    EXPECT_EQ(m.dropInsertRow, 3u);
    EXPECT_EQ(m.dropRow, TableModel::NONE);
    // A selected row is no place to drop the selection, so the answer is 0 and the marker from the
    // previous call disappears.
    EXPECT_EQ(b.table->dragOver(local, 0, b.row(1, 1)), 0u); // onto the selected row
    EXPECT_EQ(m.dropInsertRow, TableModel::NONE);
    EXPECT_EQ(b.table->dragOver(foreign, 0, b.row(3, 1)), 0u);
    EXPECT_EQ(b.table->drop(foreign, 0, b.row(3, 1)), 0u);
    EXPECT_TRUE(b.moves->seen.empty());
    b.table->dragOver(local, 0, b.row(3, 1));
    EXPECT_EQ(b.table->drop(local, 0, b.row(3, 1)), static_cast<unsigned>(DROPEFFECT_MOVE));
    EXPECT_EQ(b.moves->seen, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 103}}));
    EXPECT_EQ(m.focusedRow, 3u);
    EXPECT_EQ(m.dropInsertRow, TableModel::NONE);
    b.table->drop(local, 0, Point(150, 320)); // below the last row: the end
    EXPECT_EQ(b.moves->seen.back().second, TableEvent::NONE);
    local->Release();
    foreign->Release();
}

// The clock the table reads during the edge scrolling test. It stands still until the test moves
// it, so the 300 ms steps are exact and need no waiting.
uint32_t fakeNow = 0;
uint32_t fakeTicks() { return fakeNow; }

TEST(TableDrop, HeldNearAnEdgeTheViewScrollsOneTwoFourAndEightPixelsEvery300Ms)
{
    Board b({"A"}, 40);
    // The tick source is not part of the Board, so the previous one is kept and put back at the
    // end for the tests that follow.
    TableTickSource previous = setTableTickCount(fakeTicks);
    // The second start is 512 ms before the 32-bit count wraps, so the wrap comes within the
    // second step of 300 ms.
    for (uint32_t start : {1000u, 0xFFFFFE00u}) { // also across the tick count's wrap
        fakeNow = start;
        b.table->scrollVertically(6, 0);
        Point nearBottom(150, 330 - 30 - 20); // inside the last 30 pixels of the body
        Rect c = b.table->getClientAreaBounds();
        nearBottom.y = c.bottom - 10;
        // The first call near the edge scrolls nothing yet; it starts the time that the later
        // calls are measured against.
        b.table->dragOver(nullptr, 0, nearBottom);
        std::vector<uint32_t> steps;
        for (int i = 0; i < 9; ++i) {
            uint32_t before = b.table->scrollTop();
            fakeNow += 150;
            b.table->dragOver(nullptr, 0, nearBottom); // too soon
            EXPECT_EQ(b.table->scrollTop(), before);
            fakeNow += 150;
            b.table->dragOver(nullptr, 0, nearBottom);
            steps.push_back(b.table->scrollTop() - before);
        }
        // Each entry is the scroll of one 300 ms step: two of 1 pixel, two of 2, four of 4, then
        // 8. That is 30 pixels in 2.7 seconds.
        EXPECT_EQ(steps, (std::vector<uint32_t>{1, 1, 2, 2, 4, 4, 4, 4, 8})) << start;
        // Near the top, up again.
        Point nearTop(150, getEMSize(1.3f) + 5);
        uint32_t before = b.table->scrollTop();
        b.table->dragOver(nullptr, 0, nearTop);
        fakeNow += 300;
        b.table->dragOver(nullptr, 0, nearTop);
        // At the other edge the speed starts again from 1 pixel, although the last step down was
        // 8.
        EXPECT_EQ(b.table->scrollTop(), before - 1);
        b.table->dragLeave();
    }
    setTableTickCount(previous);
}

// Copy hooks that agree to everything without filling the data object. They note the source, which
// shows who asked for the copy.
struct RowCopies : ICopyHooks {
    bool copy(IBase* source, IDataObject*) override
    {
        ++copies;
        from = source;
        return true;
    }
    bool commit(IDataObject*) override { return true; }
    void dataReleased() override {}
    int copies = 0;
    IBase* from = nullptr;
};

TEST(TableRowDrag, CopyHooksStartASystemDragThatDropsBackAsAMove)
{
    // The system's drag and drop needs OLE on this thread. The inner block makes the board and its
    // window go away before OleUninitialize.
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    {
        Board b({"A"}, 6, 400, true);
        // The system looks for the drop target under the cursor, so another window on top of the
        // frame would receive the drop.
        SetWindowPos(b.frame->getHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Reference<RowCopies> copies(new RowCopies());
        b.table->setCopyHooks(copies.get());
        Point start = b.table->toScreen(b.row(1));
        Point over = b.table->toScreen(b.row(4, 1));
        std::vector<POINT> path;
        // Four even steps lead from the row pressed to the row dropped on, the last exactly on the
        // target since i / 4 is then 1. The three repeated points let the cursor rest there before
        // the script ends.
        for (int i = 1; i <= 4; ++i)
            path.push_back(POINT{start.x, start.y + (over.y - start.y) * i / 4});
        for (int i = 0; i < 3; ++i)
            path.push_back(POINT{over.x, over.y});
        {
            // The system's drag loop runs inside the move and reads this
            // script's cursor and button.
            SystemDrag drag(POINT{start.x, start.y}, path);
            b.table->onLButtonDown(0, b.row(1));
            b.table->onMouseMove(MK_LBUTTON, b.row(1, 20)); // returns when the drag ended
        }
        EXPECT_EQ(copies->copies, 1);
        EXPECT_EQ(copies->from, static_cast<IBase*>(b.table.get()));
        EXPECT_EQ(b.moves->seen, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 104}}));
        EXPECT_FALSE(b.table->hasCapturedCursor());
        EXPECT_EQ(b.table->model().dropInsertRow, TableModel::NONE);
        pumpPending();
        // The same hooks copy through the clipboard; pasting needs paste hooks.
        EXPECT_FALSE(b.table->paste());
        EXPECT_TRUE(b.table->copy());
        EXPECT_EQ(copies->copies, 2);
        Reference<Pastes> pastes(new Pastes());
        pastes->effect = DROPEFFECT_COPY;
        b.table->setPasteHooks(pastes.get());
        EXPECT_TRUE(b.table->paste());
        ASSERT_EQ(pastes->pasted.size(), 1u);
        // A paste from the clipboard has no mouse position, so the hooks get (-1, -1) instead of a
        // point in the table.
        EXPECT_EQ(pastes->pasted[0], Point(-1, -1));
    }
    OleUninitialize();
}

} // namespace

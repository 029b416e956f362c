// The table menu as users open it under Wine: a right click on a row or a
// press of the header's menu button runs the popup's modal loop, which a
// timer drives here; the owner's hooks fill and answer it; each item's
// effect; the owner's key bindings; the find match underlaid in the cells.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/menu/menu.h"
#include "kwt/model/empty_event.h"
#include "kwt/model/event_source.h"
#include "kwt/table/header_menu_button.h"
#include "kwt/table/inline_comments.h"
#include "kwt/table/itable.h"
#include "kwt/table/table_event.h"
#include "kwt/table/table_key_bindings.h"
#include "kwt/table/table_key_event.h"
#include "kwt/table/table_menu_hooks.h"
#include "kwt/widget/text_edit.h"
#include "tests/kwt_edit/send_keys.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/dib_canvas.h"
#include "tests/support/fake_table_source.h"
#include "tests/support/gui_pump.h"
#include "tests/table/menu_script.h"
#include "tests/table/table_frame.h"

namespace {

// Adds two items and records what reaches it.
struct Hooks : ITableMenuHooks {
    void fill(TableEvent* event, IMenu* menu) override
    {
        filled.push_back(key(event));
        filledOnComment.push_back(event->isCommentRow());
        menu->addItem(4096, string("Hook A"), false);
        menu->addItem(4097, string("Hook B"), true);
    }
    void chosen(TableEvent* event, uint32_t id) override
    {
        picked.push_back({key(event), id, event->getColumn()});
        pickedOnComment.push_back(event->isCommentRow());
    }
    static uint32_t key(TableEvent* e) { return e->getObject() ? asRecord(e->getObject())->key : 999u; }
    struct Pick {
        uint32_t key, id, column;
        bool operator==(const Pick& o) const { return key == o.key && id == o.id && column == o.column; }
    };
    std::vector<uint32_t> filled;
    std::vector<Pick> picked;
    // Whether the click was on the row's comment line, per fill and choice.
    std::vector<bool> filledOnComment, pickedOnComment;
};

// Twenty rows (ids 100..119) in a table above a find edit, with the columns
// "Key" and "Group" and comments enabled.
struct MenuTable {
    MenuTable()
    {
        table->setSource(source.get());
        table->addColumn(data.get(), "Key", 60, "", true, nullptr, false);
        table->addColumn(group.get(), "Group", 60, "", true, nullptr, false);
        table->enableComments(true);
        table->setDetailModeAllowed(true);
        for (uint32_t i = 0; i < 20; ++i)
            source->put(100 + i, FakeRecord(i, i / 5), i);
        table->setMenuHooks(hooks.get());
        table->setFindEdit(edit);
        frame->add(table);
        frame->add(edit);
        frame->create(nullptr);
        frame->setVisible(true);
        pumpPending();
    }
    ~MenuTable()
    {
        setModifiers(false, false);
        if (frame->isRealized())
            frame->destroy();
    }
    Point row(uint32_t r, int32_t x = 80)
    {
        return Point(x, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(r)) + 3);
    }
    // A right click on row r with the script choosing.
    void rightClick(uint32_t r, MenuScript& script)
    {
        runMenu(script, table->getHandle(), [&] { table->onRButtonUp(0, row(r)); });
        pumpPending();
    }
    // The menu for no row, as the header button opens it.
    void openForNoRow(MenuScript& script)
    {
        runMenu(script, table->getHandle(), [&] { table->openMenu(TableModel::NONE, Point(30, 5)); });
        pumpPending();
    }
    std::vector<uint32_t> selected()
    {
        vector<uint32_t> ids;
        table->getSelection(ids);
        return std::vector<uint32_t>(ids.begin(), ids.end());
    }

    Reference<FindFrame> frame{new FindFrame(Rect(40, 40, 440, 400))};
    Reference<ITable> table{createTable(false)};
    Reference<ITextEdit> edit{createTextEdit(false, false, false)};
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<KeyColumnData> data{new KeyColumnData()};
    Reference<GroupColumnData> group{new GroupColumnData()};
    Reference<Hooks> hooks{new Hooks()};
};

TEST(TableMenuWindow, ARightClickShowsTheItemsAndTheHooksGetTheRowsObject)
{
    MenuTable t;
    t.table->setColumnVisible(1, false); // "Group" hidden
    MenuScript script;
    script.choose = 4097;
    t.rightClick(3, script);
    ASSERT_TRUE(script.opened);
    std::vector<MenuLine> expected = {
        {1, "Show Categories", false, false},
        {2, "Detail Mode", false, false},
        {3, "Inline Comments", false, false}, // the session's default is off
        {4, "Show Columns", false, false},    // no window manager: the submenu
        {20, "Key", true, true},              // 16 + column index 4
        {21, "Group", false, true},
        {5, "Find\tCtrl+F", false, false},
        {6, "Find Next\tCtrl+G", false, false},
        {4096, "Hook A", false, false},
        {4097, "Hook B", true, false},
    };
    EXPECT_EQ(script.seen, expected);
    // The clicked row replaced the selection and took the focus before the
    // menu opened; fill and choice saw its object and the column under the
    // point ("Key", data column 0).
    EXPECT_EQ(t.selected(), (std::vector<uint32_t>{103}));
    EXPECT_EQ(t.table->model().focusedRow, 3u);
    EXPECT_EQ(t.hooks->filled, (std::vector<uint32_t>{3}));
    EXPECT_EQ(t.hooks->picked, (std::vector<Hooks::Pick>{{3, 4097, 0}}));
    // Dismissing the menu chooses nothing.
    MenuScript dismiss;
    t.rightClick(5, dismiss);
    EXPECT_TRUE(dismiss.opened);
    EXPECT_EQ(t.hooks->picked.size(), 1u);
    EXPECT_EQ(t.selected(), (std::vector<uint32_t>{105}));
    // Without hooks a right click opens nothing and leaves the selection.
    t.table->setMenuHooks(nullptr);
    MenuScript none;
    t.rightClick(7, none);
    EXPECT_FALSE(none.opened);
    EXPECT_EQ(t.selected(), (std::vector<uint32_t>{105}));
}

// A right click on a row's comment line tells the hooks so and chooses
// that comment, as a left click does; on the row's cells, or on a row
// without a comment, it does not.
TEST(TableMenuWindow, ARightClickOnACommentLineTellsTheHooksAndChoosesTheComment)
{
    MenuTable t;
    FakeRecord commented(3, 0);
    commented.comment = "uplink";
    t.source->change(103, commented);
    pumpPending();
    const int32_t line = static_cast<int32_t>(t.table->model().lineHeight());
    struct Case {
        const char* what;
        uint32_t row;
        int32_t below; // lines below the row's first
        bool onComment;
        std::vector<uint32_t> selected;
        bool commentChosen;
    };
    const Case cases[] = {
        {"the comment line", 3, 0, true, {}, true},
        {"the same line again keeps it chosen", 3, 0, true, {}, true},
        {"the row's cells", 3, 1, false, {103}, false},
        {"a row without a comment", 5, 0, false, {105}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.hooks->filledOnComment.clear();
        t.hooks->pickedOnComment.clear();
        MenuScript script;
        script.choose = 4096;
        Point at = t.row(c.row);
        at.y += c.below * line;
        runMenu(script, t.table->getHandle(), [&] { t.table->onRButtonUp(0, at); });
        pumpPending();
        ASSERT_TRUE(script.opened);
        EXPECT_EQ(t.hooks->filledOnComment, std::vector<bool>{c.onComment});
        EXPECT_EQ(t.hooks->pickedOnComment, std::vector<bool>{c.onComment});
        EXPECT_EQ(t.hooks->filled.back(), c.row) << "the row's object either way";
        EXPECT_EQ(t.selected(), c.selected);
        EXPECT_EQ(t.table->model().markedIds().contains(103), c.commentChosen);
    }
}

TEST(TableMenuWindow, EachItemDoesWhatItSays)
{
    MenuTable t;
    TableModel& m = t.table->model();
    t.table->requestFocus();
    struct Case {
        const char* what;
        uint32_t id;
        std::function<bool()> done;
    } const cases[] = {
        {"categories on", 1, [&] { return m.getShowCategories(); }},
        {"categories off", 1, [&] { return !m.getShowCategories(); }},
        {"detail mode on", 2, [&] { return m.getDetailMode(); }},
        {"detail mode off", 2, [&] { return !m.getDetailMode(); }},
        {"inline comments on", 3, [&] { return m.getInlineComments() && m.commentColumn()->visible; }},
        {"inline comments off", 3, [&] { return !m.getInlineComments() && !m.commentColumn()->visible; }},
        // "Group" is column 5: hidden from the submenu, its default kept.
        {"a column hidden", 21, [&] { return !m.column(5)->visible && m.column(5)->defaultVisible; }},
        {"and shown again", 21, [&] { return m.column(5)->visible; }},
        {"find focuses the edit", 5, [&] { return t.edit->hasFocus(); }},
    };
    for (const Case& c : cases) {
        MenuScript script;
        script.choose = c.id;
        t.openForNoRow(script);
        EXPECT_TRUE(c.done()) << c.what;
    }
    // Find next continues the edit's text from the last match.
    t.edit->onChar('1', 0);
    pumpPending();
    ASSERT_EQ(m.focusedRow, 1u);
    MenuScript next;
    next.choose = 6;
    t.openForNoRow(next);
    EXPECT_EQ(m.focusedRow, 5u); // "Group" 1 of row 5 comes before key 10
    // The menu for no row gives the hooks no object.
    EXPECT_EQ(t.hooks->filled.back(), 999u);
}

TEST(TableMenuWindow, TheChoiceFindsTheRowAgainAfterTheLoop)
{
    MenuTable t;
    // The source drops the clicked row's object while the menu is open:
    // the hooks get no object rather than the one the row had.
    MenuScript gone;
    gone.choose = 4096;
    gone.during = [&] { t.source->remove(104); };
    t.rightClick(4, gone);
    ASSERT_EQ(t.hooks->picked.size(), 1u);
    EXPECT_EQ(t.hooks->picked[0].key, 999u);
    EXPECT_EQ(t.hooks->filled.back(), 4u);
    // A row that only moved is found by its id.
    MenuScript moved;
    moved.choose = 4096;
    moved.during = [&] { t.source->move(108, 0); };
    t.rightClick(7, moved); // row 7 shows id 108 now that 104 went
    ASSERT_EQ(t.hooks->picked.size(), 2u);
    EXPECT_EQ(t.hooks->picked[1].key, 8u);
    // The owner closes the window while the menu is open: the choice
    // reaches neither the table nor the hooks.
    Reference<ITable> kept(t.table);
    MenuScript closed;
    closed.choose = 1;
    closed.during = [&] { t.frame->destroy(); };
    t.rightClick(2, closed);
    EXPECT_FALSE(kept->model().getShowCategories());
    EXPECT_EQ(t.hooks->picked.size(), 2u);
}

TEST(TableMenuWindow, TheHeaderButtonOpensTheMenuForNoRowAndLooksPressedMeanwhile)
{
    MenuTable t;
    Rect client = t.table->getClientAreaBounds();
    int32_t bar = GetSystemMetrics(SM_CXVSCROLL);
    IWindow* found = t.table->findChild(Point(client.right - bar / 2, getEMSize(1.3f) / 2));
    ASSERT_NE(found, nullptr);
    HeaderMenuButton* button = static_cast<HeaderMenuButton*>(found);
    Rect b = button->getBounds();
    EXPECT_EQ(b.top, client.top);
    EXPECT_EQ(b.right, client.right);
    EXPECT_EQ(b.bottom - b.top, getEMSize(1.3f) + 1);
    t.table->model().focusedRow = 2;
    bool pressedMeanwhile = false;
    MenuScript script;
    script.choose = 2;
    script.during = [&] { pressedMeanwhile = button->isPressed(); };
    // A real click, routed by the table's window to its lightweight child.
    bringToFront(t.frame->getHandle());
    Point at = t.table->toScreen(Point(b.left + 3, b.top + 3));
    pumpFor(GetDoubleClickTime() + 50);
    SetCursorPos(at.x, at.y);
    runMenu(script, t.table->getHandle(), [&] { pressAndRelease(); });
    pumpPending();
    EXPECT_TRUE(script.opened);
    EXPECT_TRUE(pressedMeanwhile);
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(t.table->getDetailMode());
    EXPECT_EQ(t.hooks->filled, (std::vector<uint32_t>{999}));
}

// The session's Inline Comments option as the application keeps it.
bool sessionInline = false;
Reference<EventSource>& sessionNotifier()
{
    static Reference<EventSource> notifier;
    return notifier;
}
bool sessionFlag() { return sessionInline; }
IListener* sessionListener() { return sessionNotifier().get(); }

void switchSessionInline(bool on)
{
    sessionInline = on;
    Reference<IEvent> event(createEmptyEvent());
    sessionNotifier()->fire(event.get());
}

TEST(TableMenuWindow, TheSessionDefaultMovesEveryTableNotChosenOtherwise)
{
    sessionNotifier() = createEventSource();
    sessionInline = true;
    InlineCommentsProvider previous = setInlineCommentsProvider({sessionFlag, sessionListener});
    {
        MenuTable chosen;
        MenuTable following;
        EXPECT_TRUE(chosen.table->model().getInlineComments());
        MenuScript script;
        script.choose = 3;
        chosen.openForNoRow(script);
        // With the default on the item offers the opposite, unchecked; once
        // chosen it is checked.
        ASSERT_GE(script.seen.size(), 3u);
        EXPECT_EQ(script.seen[2], (MenuLine{3, "Don't Inline Comments", false, false}));
        EXPECT_FALSE(chosen.table->model().getInlineComments());
        MenuScript look;
        chosen.openForNoRow(look);
        ASSERT_GE(look.seen.size(), 3u);
        EXPECT_EQ(look.seen[2], (MenuLine{3, "Don't Inline Comments", true, false}));
        switchSessionInline(false);
        switchSessionInline(true);
        switchSessionInline(false);
        EXPECT_FALSE(following.table->model().getInlineComments());
        EXPECT_FALSE(chosen.table->model().getInlineComments());
        switchSessionInline(true);
        EXPECT_TRUE(following.table->model().getInlineComments());
        EXPECT_FALSE(chosen.table->model().getInlineComments());
        // Choosing again while the default is on returns the table to it.
        MenuScript back;
        back.choose = 3;
        chosen.openForNoRow(back);
        EXPECT_TRUE(chosen.table->model().getInlineComments());
        switchSessionInline(false);
        EXPECT_FALSE(chosen.table->model().getInlineComments());
    }
    setInlineCommentsProvider(previous);
    sessionNotifier() = nullptr;
}

struct Commands : EventListener {
    void onEvent(IEvent* event) override
    {
        TableKeyEvent* e = static_cast<TableKeyEvent*>(event);
        seen.push_back({e->getCommand(), e->getKey()});
    }
    std::vector<std::pair<uint32_t, uint32_t>> seen;
};

TEST(TableMenuWindow, KeyBindingsTakeTheCtrlBitAndSkipShift)
{
    MenuTable t;
    Reference<Commands> commands(new Commands());
    t.table->addKeyBinding(VK_DELETE, commands.get(), 7);
    t.table->addKeyBinding('K' | TableKeyBindings::CTRL, commands.get(), 8);
    t.table->addKeyBinding(VK_INSERT, commands.get(), 9);
    t.table->addKeyBinding(VK_INSERT, commands.get(), 10); // replaces 9
    bringToFront(t.frame->getHandle());
    t.table->requestFocus();
    settleInput();
    ASSERT_TRUE(t.table->hasFocus());
    sendKeys({VK_DELETE});
    sendKeys({'K'}, false, true);
    sendKeys({'K'});                    // no binding without Ctrl
    sendKeys({VK_DELETE}, true);        // Shift: never bound
    sendKeys({VK_DELETE}, false, true); // Ctrl+Delete is another key
    sendKeys({VK_INSERT});
    EXPECT_EQ(commands->seen, (std::vector<std::pair<uint32_t, uint32_t>>{{7, VK_DELETE}, {8, 'K'}, {10, VK_INSERT}}));
    // Only while the table has the focus.
    t.edit->requestFocus();
    settleInput();
    sendKeys({VK_DELETE});
    EXPECT_EQ(commands->seen.size(), 3u);
    // A table without rows still passes keys to its bindings.
    t.source->erase(100);
    for (uint32_t id = 101; id < 120; ++id)
        t.source->erase(id);
    t.table->reload();
    t.table->requestFocus();
    settleInput();
    sendKeys({VK_DELETE});
    EXPECT_EQ(commands->seen.size(), 4u);
}

// Records the find text that each painted cell gets.
struct FindRecorder : KeyColumnData {
    int paint(IDC*, IObject* row, const Rect&, const Color&, const string& find, bool) override
    {
        painted.push_back({asRecord(row)->key, find.c_str()});
        return 0;
    }
    std::vector<std::pair<uint32_t, std::string>> painted;
};

TEST(TableMenuWindow, CellsPaintTheFindTextUntilTheFindIsCleared)
{
    MenuTable t;
    Reference<FindRecorder> cells(new FindRecorder());
    t.table->addColumn(cells.get(), "Seen", 60, "", true, nullptr, false);
    auto paintNow = [&] {
        cells->painted.clear();
        // The table's own paint, into a bitmap of the client's size.
        Rect c = t.table->getClientAreaBounds();
        DibCanvas canvas(c.right - c.left, c.bottom - c.top);
        Reference<IDC> dc(new IDC(nullptr, canvas.dc()));
        t.table->paint(dc.get());
    };
    paintNow();
    ASSERT_FALSE(cells->painted.empty());
    EXPECT_EQ(cells->painted[0].second, "");
    t.edit->requestFocus();
    t.edit->onChar('1', 0);
    t.edit->onChar('X', 0); // the cells get the lower-cased text
    pumpPending();
    paintNow();
    ASSERT_FALSE(cells->painted.empty());
    for (const auto& cell : cells->painted)
        EXPECT_EQ(cell.second, "1x") << "row key " << cell.first;
    // A click in the table clears the find, and the cells lose the mark.
    t.table->onLButtonDown(0, t.row(2));
    t.table->onLButtonUp(0, t.row(2));
    paintNow();
    ASSERT_FALSE(cells->painted.empty());
    EXPECT_EQ(cells->painted[0].second, "");
}

} // namespace

// The table's window as users work it under Wine: clicks with their
// modifier keys, the navigation keys, select-all and the selection
// listeners.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "kwt/gdi/dpi.h"
#include "kwt/status_bar/status_text.h"
#include "kwt/table/itable.h"
#include "kwt/table/table_event.h"
#include "kwt/widget/text_edit.h"
#include "tests/support/fake_table_source.h"
#include "tests/support/gui_pump.h"

namespace {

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

struct Counter : EventListener {
    void onEvent(IEvent*) override { ++events; }
    int events = 0;
};

// Forty rows whose ids (100, 101, ...) differ from their indexes.
struct Shown {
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
        setModifiers(false, false);
        frame->destroy();
    }
    // A point inside row r (the view at the top).
    Point row(uint32_t r, int32_t x = 20)
    {
        return Point(x, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(r)) + 3);
    }
    std::set<uint32_t> selected()
    {
        vector<uint32_t> ids;
        table->getSelection(ids);
        return std::set<uint32_t>(ids.begin(), ids.end());
    }
    void click(uint32_t r, int keys)
    {
        table->onLButtonDown(keys, row(r));
        table->onLButtonUp(keys, row(r));
    }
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
    // A right click on another row replaces the selection.
    s.table->onRButtonUp(0, s.row(7));
    EXPECT_EQ(s.selected(), (std::set<uint32_t>{107}));
    s.table->removeSelectionListener(s.counter.get());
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
    setModifiers(true, false);
    s.table->onKeyDown(VK_DOWN, 0);
    s.table->onKeyDown(VK_DOWN, 0);
    EXPECT_EQ(s.selected(), (std::set<uint32_t>{102, 103, 104}));
    s.table->onKeyDown(VK_UP, 0);
    EXPECT_EQ(s.selected(), (std::set<uint32_t>{102, 103}));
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
    EXPECT_EQ(s.table->getSelection(ids), 40u);
    s.table->setSingleSelection(true);
    setModifiers(false, false);
    s.click(3, 0);
    setModifiers(false, true);
    s.table->onKeyDown('A', 0);
    s.click(5, MK_CONTROL);
    EXPECT_EQ(s.selected(), (std::set<uint32_t>{105}));
}

struct LastText : IStatusText {
    void setText(string const& text) override { last = text.c_str(); }
    std::string last;
};

bool keyBelowTen(IObject* object, uintptr_t, uintptr_t)
{
    return asRecord(object)->key < 10;
}

TEST(TableInput, TheStatusTextCountsShownAllAndSelectedRows)
{
    Shown s;
    Reference<LastText> status(new LastText());
    s.table->setStatusText(status.get());
    EXPECT_EQ(status->last, "40 items");
    s.table->setRowFilter(keyBelowTen, 0, 0);
    s.table->reload();
    EXPECT_EQ(status->last, "10 items out of 40");
    s.click(2, 0);
    s.click(4, MK_SHIFT);
    EXPECT_EQ(status->last, "10 items out of 40 (3 selected)");
    s.source->add(140, FakeRecord(3));
    EXPECT_EQ(status->last, "11 items out of 41 (3 selected)");
}

struct Activations : EventListener {
    void onEvent(IEvent* event) override
    {
        TableEvent* e = static_cast<TableEvent*>(event);
        seen.push_back({e->getObject() ? asRecord(e->getObject())->key : 999u, e->getColumn(), e->getTarget(),
                        e->getFlag()});
    }
    struct Seen {
        uint32_t key, column, target, flag;
        bool operator==(Seen const& o) const
        {
            return key == o.key && column == o.column && target == o.target && flag == o.flag;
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
    s.table->onLButtonDblClick(0, s.row(4, 80));  // over "Key", after the row number column
    EXPECT_EQ(activations->seen, (std::vector<Activations::Seen>{{2, NO, NO, 0}, {4, 0, NO, 1}}));
    // Also on select: every click and navigation key tells.
    activations->seen.clear();
    s.table->setActivateListener(activations.get(), true);
    s.click(6, 0);  // over the row number column: no data column
    s.table->onKeyDown(VK_DOWN, 0);
    EXPECT_EQ(activations->seen, (std::vector<Activations::Seen>{{6, NO, NO, 0}, {7, NO, NO, 0}}));
    s.table->removeActivateListener();
    s.table->onKeyDown(VK_RETURN, 0);
    EXPECT_EQ(activations->seen.size(), 2u);
}

// The table above a find edit.
class FindFrame : public IWindow {
public:
    explicit FindFrame(Rect r) { setBounds(nullptr, r, 0); }
    void realize(IWindow*) override { createCanvas(nullptr, WS_OVERLAPPEDWINDOW, 0, false, nullptr); }
    bool isTopWindow() override { return true; }
    void layout() override
    {
        Rect c = getClientAreaBounds();
        IWindow* table = getChild(nullptr);
        IWindow* edit = table ? getChild(table) : nullptr;
        if (table)
            table->setBounds(nullptr, Rect(c.left, c.top, c.right, c.bottom - 30), 0);
        if (edit)
            edit->setBounds(nullptr, Rect(c.left, c.bottom - 26, c.right, c.bottom - 2), 0);
    }
};

struct WithFind {
    WithFind()
    {
        table->setSource(source.get());
        table->addColumn(data.get(), "Key", 60, "", true, nullptr, false);
        for (uint32_t i = 0; i < 40; ++i)
            source->put(100 + i, FakeRecord(i), i);
        table->setFindEdit(edit);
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
    f.type("\b");  // deleting back: where "3" was last found
    ASSERT_EQ(f.text(), "3");
    EXPECT_EQ(f.focused(), 23u);
    // The last row is in view after a find there.
    f.type("9");
    EXPECT_EQ(f.focused(), 39u);
    EXPECT_GT(f.table->scrollTop(), 0u);
}

TEST(TableFindEdit, FocusMovesBetweenTableAndEditAndClicksClear)
{
    WithFind f;
    f.table->requestFocus();
    f.table->onChar('/', 0);
    EXPECT_TRUE(f.edit->hasFocus());
    f.type("12");
    ASSERT_EQ(f.text(), "12");
    EXPECT_EQ(f.focused(), 12u);
    MSG esc = {};
    esc.message = WM_KEYDOWN;
    esc.wParam = VK_ESCAPE;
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
    EXPECT_EQ(f.focused(), 17u);  // without history: onwards from the focused row
    // A click in the table empties the edit.
    Point p(20, getEMSize(1.3f) + 3);
    f.table->onLButtonDown(0, p);
    f.table->onLButtonUp(0, p);
    EXPECT_EQ(f.text(), "");
    uint32_t clicked = f.focused();
    EXPECT_NE(clicked, 17u);
    // F3 needs a find text.
    f.table->onKeyDown(VK_F3, 0);
    EXPECT_EQ(f.focused(), clicked);
}

TEST(TableFindEdit, AnEditThatOutlivesTheTableNoLongerReachesIt)
{
    Reference<Frame> outer(new Frame(Rect(500, 30, 700, 60)));
    Reference<ITextEdit> edit(createTextEdit(false, false, false));
    outer->add(edit);
    outer->create(nullptr);
    outer->setVisible(true);
    {
        WithFind f;
        f.table->setFindEdit(edit);
        edit->requestFocus();
        // Keys the edit does not use work the table meanwhile.
        EXPECT_TRUE(edit->onKeyDown(VK_DOWN, 0));
        EXPECT_EQ(f.table->model().focusedRow, 1u);  // down from the top row
    }
    edit->requestFocus();
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_FALSE(edit->onKeyDown(VK_DOWN, 0));
    outer->destroy();
}

} // namespace

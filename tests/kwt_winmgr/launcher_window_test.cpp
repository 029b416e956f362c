// The launcher column as users work it under Wine: its rows in position
// order, groups in text order in their submenu, entries that do not fit
// moving into "More", the cascade through posted clicks and moves with its
// 200 ms open timer, Escape, a press outside that still reaches the window
// under it, and the column laid out before it was measured or lower than one
// row. Each column here shows a root of its own, beside the program's.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/debug_trace.h"
#include "foundation/event.h"
#include "kwt/app/program_instance.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/icon.h"
#include "kwt/launcher/launcher.h"
#include "kwt/launcher/launcher_window.h"
#include "tests/kwt_winmgr/fresh_launcher.h"
#include "tests/support/dib_canvas.h"
#include "tests/support/gui_pump.h"
#include "tests/support/screenshot.h"

namespace {

const uint32_t MORE_POSITION = 0xFFFFFFFF;

// Counts its activations.
class Activations : public EventListener {
public:
    void onEvent(IEvent*) override { ++calls; }
    int calls = 0;
};

// A plain entry that records its own text when chosen.
class Recorded : public MenuEntry {
public:
    Recorded(const char* text, std::vector<std::string>* log, IIcon* icon = nullptr)
        : MenuEntry(string(text), icon, nullptr), log(log), name(text)
    {
    }
    void activate() override { log->push_back(name); }
    std::vector<std::string>* log;
    std::string name;
};

// A window beside the column that counts the presses it receives.
class Target : public IWindow {
public:
    void realize(IWindow* parent) override { createCanvas(parent, WS_CHILD, 0, false, nullptr); }
    bool onMsg(unsigned int msg, WPARAM, LPARAM lParam, LRESULT* result) override
    {
        if (msg != WM_LBUTTONDOWN)
            return false;
        ++presses;
        at = Point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        *result = 0;
        return true;
    }
    int presses = 0;
    Point at;
};

// The column at the left, as high as the test sets it, the target at the
// right.
class Host : public IWindow {
public:
    Host() { setBounds(nullptr, Rect(60, 60, 560, 520), 0); }
    void realize(IWindow*) override { createCanvas(nullptr, WS_OVERLAPPEDWINDOW, 0, false, nullptr); }
    bool isTopWindow() override { return true; }
    bool onMsg(unsigned int msg, WPARAM, LPARAM, LRESULT* result) override
    {
        if (msg != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(getHandle(), &ps);
        FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_WINDOW));
        EndPaint(getHandle(), &ps);
        *result = 0;
        return true;
    }
    void layout() override
    {
        IWindow* column = getChild(nullptr);
        IWindow* target = column ? getChild(column) : nullptr;
        Rect c = getClientAreaBounds();
        if (column)
            column->setBounds(nullptr, Rect(0, 0, columnWidth, columnHeight), 0);
        if (target)
            target->setBounds(nullptr, Rect(columnWidth + 8, 0, c.right, c.bottom), 0);
    }
    int32_t columnWidth = 180;
    int32_t columnHeight = 300;
};

std::vector<std::string> visibleTexts(IMenuEntry* group)
{
    std::vector<std::string> out;
    for (uint32_t n = 0; group->visibleToIndex(n) != IMenuEntry::NONE; ++n)
        out.push_back(group->entryAt(group->visibleToIndex(n))->getText().c_str());
    return out;
}

std::vector<std::string> names(int first, int count)
{
    std::vector<std::string> out;
    for (int i = first; i < first + count; ++i)
        out.push_back("Entry " + std::to_string(i));
    return out;
}

// A root of its own with its "More" group, shown by a column in a host.
struct Board {
    Board() { root->add(more.get(), MORE_POSITION); }
    ~Board()
    {
        setModifiers(false, false);
        host->destroy();
        pumpPending();
    }
    // A plain entry in the root and its twin in "More", as addToLauncher
    // puts it.
    void plain(const char* text, uint32_t position, IIcon* icon = nullptr)
    {
        Reference<IMenuEntry> entry(new Recorded(text, &log, icon));
        root->add(entry.get(), position);
        more->add(entry.get(), position);
    }
    LauncherEntry* group(const char* name, uint32_t position, std::initializer_list<const char*> texts)
    {
        Reference<LauncherEntry> g(new LauncherEntry(string(name), true));
        for (const char* text : texts) {
            Reference<IMenuEntry> entry(new Recorded(text, &log));
            g->add(entry.get(), 0);
        }
        root->add(g.get(), position);
        return g.get();
    }
    // Shows the column, rows rows high (all of them when 0).
    void show(uint32_t rows = 0)
    {
        column = new LauncherWindow(root.get(), more.get(), nullptr);
        host->add(column.get());
        host->add(target.get());
        host->create(nullptr);
        host->setVisible(true);
        pumpPending();
        setRows(rows);
    }
    void setRows(uint32_t rows)
    {
        const Point preferred = column->computeSize(-1, -1);
        host->columnWidth = preferred.x;
        host->columnHeight = rows ? static_cast<int32_t>(rows * column->getItemHeight() + 2) : preferred.y;
        host->layout();
        pumpPending();
    }
    Point rowPoint(uint32_t index)
    {
        const Rect r = column->rowRect(index);
        return Point(r.left + r.width() / 2, r.top + r.height() / 2);
    }
    // A row of the open submenu, in the column's coordinates.
    Point submenuPoint(uint32_t index)
    {
        LauncherWindow* sub = column->getSubmenu();
        const Rect r = sub->rowRect(index);
        return column->fromScreen(sub->toScreen(Point(r.left + r.width() / 2, r.top + r.height() / 2)));
    }
    // The column holds the mouse while a press is tracked, so the system
    // hands it every mouse message: post them to it.
    void post(UINT msg, const Point& p, WPARAM keys = 0)
    {
        PostMessageA(column->getHandle(), msg, keys, MAKELPARAM(p.x, p.y));
        pumpPending();
    }
    void click(const Point& p)
    {
        post(WM_LBUTTONDOWN, p, MK_LBUTTON);
        post(WM_LBUTTONUP, p);
    }
    // Handled at once: no timer can fire in between.
    void sendMove(const Point& p) { SendMessageA(column->getHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y)); }
    uint32_t index(const char* text) { return root->find(string(text)); }
    IMenuEntry* submenuRoot() { return column->getSubmenu() ? column->getSubmenu()->getRoot() : nullptr; }
    bool waitFor(IMenuEntry* opened)
    {
        for (int i = 0; i < 300 && submenuRoot() != opened; ++i) {
            Sleep(10);
            pumpPending();
        }
        return submenuRoot() == opened;
    }

    Reference<LauncherEntry> root{new LauncherEntry(string(), false)};
    Reference<LauncherEntry> more{new LauncherEntry(string("More"), false)};
    Reference<Host> host{new Host()};
    Reference<Target> target{new Target()};
    Reference<LauncherWindow> column;
    std::vector<std::string> log;
};

TEST(LauncherWindow, RowsKeepPositionOrderAndTheLowestPlainEntriesMoveIntoMore)
{
    struct Case {
        uint32_t rows;
        bool moreShows;
        int staying;
    };
    // Ten plain entries, "More" and a group; the group never moves.
    const Case cases[] = {{5, true, 3}, {9, true, 7}, {12, false, 10}, {2, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("rows " + std::to_string(c.rows));
        Board b;
        for (int i = 9; i >= 0; --i)
            b.plain(names(i, 1)[0].c_str(), 10 + static_cast<uint32_t>(i));
        b.group("Tools", 100, {"t"});
        b.show(c.rows);
        std::vector<std::string> shown = names(0, c.staying);
        shown.push_back("Tools");
        if (c.moreShows)
            shown.push_back("More");
        EXPECT_EQ(shown, visibleTexts(b.root.get()));
        EXPECT_EQ(names(c.staying, 10 - c.staying), visibleTexts(b.more.get()));
        if (!c.moreShows)
            continue;
        // "More" opens on a press and lists the rest; a click on its first row
        // runs that entry and closes the cascade.
        b.post(WM_LBUTTONDOWN, b.rowPoint(b.index("More")), MK_LBUTTON);
        ASSERT_EQ(b.more.get(), b.submenuRoot());
        b.post(WM_LBUTTONUP, b.rowPoint(b.index("More")));
        ASSERT_EQ(b.more.get(), b.submenuRoot()) << "a release over a group keeps its submenu";
        LauncherWindow* sub = b.column->getSubmenu();
        EXPECT_EQ(static_cast<int32_t>((10 - c.staying) * sub->getItemHeight()) + getEMSize(0.3f),
                  sub->getClientAreaBounds().height());
        b.click(b.submenuPoint(b.more->visibleToIndex(0)));
        EXPECT_EQ(names(c.staying, 1), b.log);
        EXPECT_EQ(nullptr, b.column->getSubmenu());
        EXPECT_TRUE(b.column->getCascade().atRest());
    }
}

TEST(LauncherWindow, AMoreTallerThanTheScreenBreaksIntoColumnsAndEveryEntryIsReached)
{
    // More entries than the screen's height holds rows: with the column one
    // row high, every one of them is in "More".
    Board b;
    const int count = 150;
    for (int i = count - 1; i >= 0; --i)
        b.plain(names(i, 1)[0].c_str(), static_cast<uint32_t>(i));
    b.show(1);
    ASSERT_EQ(names(0, count), visibleTexts(b.more.get()));
    b.post(WM_LBUTTONDOWN, b.rowPoint(b.index("More")), MK_LBUTTON);
    b.post(WM_LBUTTONUP, b.rowPoint(b.index("More")));
    ASSERT_EQ(b.more.get(), b.submenuRoot());
    LauncherWindow* sub = b.column->getSubmenu();
    MONITORINFO info;
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(sub->getHandle(), MONITOR_DEFAULTTONEAREST), &info));
    RECT screen;
    ASSERT_TRUE(GetWindowRect(sub->getHandle(), &screen));
    const Rect bounds(screen.left, screen.top, screen.right, screen.bottom);
    const uint32_t item = sub->getItemHeight();
    ASSERT_GT(static_cast<LONG>(count * item), info.rcWork.bottom - info.rcWork.top) << "the fixture must overflow";
    EXPECT_GT(sub->getColumns(), 1u);
    EXPECT_GE(bounds.top, info.rcWork.top);
    EXPECT_LE(bounds.bottom, info.rcWork.bottom);
    EXPECT_GE(bounds.left, info.rcWork.left);
    EXPECT_LE(bounds.right, info.rcWork.right);
    // Each entry's row lies inside the submenu and is its own hit.
    for (uint32_t i = 0; i < static_cast<uint32_t>(count); ++i) {
        const Rect r = sub->rowRect(i);
        EXPECT_TRUE(sub->getClientAreaBounds().includes(Point(r.left + r.width() / 2, r.top + r.height() / 2)))
            << names(static_cast<int>(i), 1)[0];
        EXPECT_EQ(i, sub->rowAt(Point(r.left + r.width() / 2, r.top + r.height() / 2)));
    }
    // The last entry, at the foot of the last column, runs on a click.
    UpdateWindow(sub->getHandle());
    EXPECT_TRUE(takeScreenshot({sub->getHandle()}, "launcher-more-columns.png"));
    b.click(b.submenuPoint(static_cast<uint32_t>(count - 1)));
    EXPECT_EQ(names(count - 1, 1), b.log);
    EXPECT_EQ(nullptr, b.column->getSubmenu());
}

TEST(LauncherWindow, EqualPositionsKeepTheirOrderAndGroupsSortTheirTexts)
{
    Board b;
    b.plain("five", 5);
    b.plain("one", 1);
    b.plain("five again", 5);
    LauncherEntry* group = b.group("Group", 3, {"b", "a", "B"});
    b.show();
    EXPECT_EQ((std::vector<std::string>{"one", "Group", "five", "five again"}), visibleTexts(b.root.get()));
    // Clicks on the rows run the entries shown there.
    b.click(b.rowPoint(b.index("five again")));
    b.click(b.rowPoint(b.index("one")));
    EXPECT_EQ((std::vector<std::string>{"five again", "one"}), b.log);
    // The group's rows in its submenu, read back by clicking each.
    for (uint32_t i = 0; i < 3; ++i) {
        b.post(WM_LBUTTONDOWN, b.rowPoint(b.index("Group")), MK_LBUTTON);
        ASSERT_EQ(group, b.submenuRoot());
        b.click(b.submenuPoint(i));
    }
    EXPECT_EQ((std::vector<std::string>{"five again", "one", "B", "a", "b"}), b.log);
}

TEST(LauncherWindow, TheCascadeOpensOnPressAndAfterTheTimerAndClosesOnAClick)
{
    Board b;
    b.plain("Plain", 1);
    LauncherEntry* first = b.group("First", 2, {"f1", "f2"});
    LauncherEntry* second = b.group("Second", 3, {"s1", "s2", "s3"});
    b.show();

    // At rest a move only highlights.
    b.post(WM_MOUSEMOVE, b.rowPoint(b.index("First")));
    EXPECT_EQ(b.index("First"), b.column->getCascade().highlighted());
    EXPECT_EQ(nullptr, b.column->getSubmenu());
    EXPECT_TRUE(b.column->getCascade().atRest());

    // A press on a group opens it at once and leaves rest.
    b.post(WM_LBUTTONDOWN, b.rowPoint(b.index("First")), MK_LBUTTON);
    EXPECT_EQ(first, b.submenuRoot());
    EXPECT_FALSE(b.column->getCascade().atRest());
    EXPECT_TRUE(b.column->hasCapturedCursor());
    b.post(WM_LBUTTONUP, b.rowPoint(b.index("First")));
    EXPECT_EQ(first, b.submenuRoot());

    // Over the next group the highlight moves at once, the submenu after
    // the timer.
    b.sendMove(b.rowPoint(b.index("Second")));
    EXPECT_EQ(b.index("Second"), b.column->getCascade().highlighted());
    EXPECT_EQ(first, b.submenuRoot());
    EXPECT_TRUE(b.column->getCascade().timerRunning());
    ASSERT_TRUE(b.waitFor(second));
    EXPECT_EQ(b.index("Second"), b.column->getCascade().submenuIndex());
    EXPECT_EQ(3, b.column->getSubmenu()->getClientAreaBounds().height() /
                     static_cast<int>(b.column->getSubmenu()->getItemHeight()));

    // Leaving for a plain row and coming back within the delay keeps it.
    b.sendMove(b.rowPoint(b.index("Plain")));
    EXPECT_TRUE(b.column->getCascade().timerRunning());
    b.sendMove(b.rowPoint(b.index("Second")));
    EXPECT_FALSE(b.column->getCascade().timerRunning());
    pumpPending();
    EXPECT_EQ(second, b.submenuRoot());

    // Inside the submenu its own row lights; the column's stays on the owner.
    b.post(WM_MOUSEMOVE, b.submenuPoint(1));
    EXPECT_EQ(1u, b.column->getSubmenu()->getCascade().highlighted());
    EXPECT_EQ(b.index("Second"), b.column->getCascade().highlighted());

    // A click there runs the entry and closes the whole cascade.
    b.click(b.submenuPoint(1));
    EXPECT_EQ((std::vector<std::string>{"s2"}), b.log);
    EXPECT_EQ(nullptr, b.column->getSubmenu());
    EXPECT_TRUE(b.column->getCascade().atRest());
    EXPECT_EQ(IMenuEntry::NONE, b.column->getCascade().highlighted());
    EXPECT_FALSE(b.column->hasCapturedCursor());

    // Escape closes the open submenu.
    b.post(WM_LBUTTONDOWN, b.rowPoint(b.index("First")), MK_LBUTTON);
    ASSERT_EQ(first, b.submenuRoot());
    PostMessageA(b.column->getHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
    pumpPending();
    EXPECT_EQ(nullptr, b.column->getSubmenu());
    EXPECT_EQ(DLGC_WANTALLKEYS, [&] {
        MSG escape = {};
        escape.message = WM_KEYDOWN;
        escape.wParam = VK_ESCAPE;
        return SendMessageA(b.column->getHandle(), WM_GETDLGCODE, VK_ESCAPE, reinterpret_cast<LPARAM>(&escape));
    }());

    // A press outside after a press on an entry closes the cascade and still
    // reaches the window under the pointer.
    b.post(WM_LBUTTONDOWN, b.rowPoint(b.index("Second")), MK_LBUTTON);
    ASSERT_EQ(second, b.submenuRoot());
    const Point outside = b.column->fromScreen(b.target->toScreen(Point(40, 30)));
    b.post(WM_LBUTTONDOWN, outside, MK_LBUTTON);
    EXPECT_EQ(nullptr, b.column->getSubmenu());
    EXPECT_TRUE(b.column->getCascade().atRest());
    EXPECT_FALSE(b.column->hasCapturedCursor());
    EXPECT_EQ(1, b.target->presses);
    EXPECT_EQ(Point(40, 30), b.target->at);
    // A release away from a pressed plain row closes without running it.
    b.post(WM_LBUTTONDOWN, b.rowPoint(b.index("Plain")), MK_LBUTTON);
    b.post(WM_LBUTTONUP, b.rowPoint(b.index("First")));
    EXPECT_EQ((std::vector<std::string>{"s2"}), b.log);
    EXPECT_TRUE(b.column->getCascade().atRest());
}

TEST(LauncherWindow, SeparatorsAreNeverHighlightedRunOrShownInMore)
{
    Board b;
    b.plain("Top", 1);
    b.plain("", 2);
    b.plain("Bottom", 3);
    b.show();
    b.click(b.rowPoint(b.index("")));
    EXPECT_EQ(IMenuEntry::NONE, b.column->getCascade().highlighted());
    EXPECT_TRUE(b.log.empty());
    // One row high: everything moves, but the separator's twin stays hidden.
    b.setRows(1);
    EXPECT_EQ((std::vector<std::string>{"More"}), visibleTexts(b.root.get()));
    EXPECT_EQ((std::vector<std::string>{"Top", "Bottom"}), visibleTexts(b.more.get()));

    // Ctrl and Shift with a left press toggle the debug flag and do nothing else.
    const bool debugging = isDebugging();
    b.post(WM_LBUTTONDOWN, b.rowPoint(b.index("More")), MK_LBUTTON | MK_CONTROL | MK_SHIFT);
    EXPECT_NE(debugging, isDebugging());
    EXPECT_EQ(nullptr, b.column->getSubmenu());
    enableDebug(debugging);
}

TEST(LauncherWindow, PlacedBeforeItsSizeWasAskedAndLowerThanOneRow)
{
    Board b;
    for (int i = 0; i < 4; ++i)
        b.plain(names(i, 1)[0].c_str(), static_cast<uint32_t>(i));
    // The host places the column before anyone asked for its size.
    b.host->columnHeight = 60;
    b.column = new LauncherWindow(b.root.get(), b.more.get(), nullptr);
    EXPECT_EQ(0u, b.column->getItemHeight());
    b.host->add(b.column.get());
    b.host->create(nullptr);
    b.host->setVisible(true);
    pumpPending();
    const uint32_t item = b.column->getItemHeight();
    ASSERT_GT(item, 0u);
    // As many rows as 60 pixels hold; "More" takes one when not all fit.
    const int rows = static_cast<int>((60 - 2) / item);
    std::vector<std::string> shown = names(0, rows >= 4 ? 4 : rows > 1 ? rows - 1 : 0);
    if (rows < 4)
        shown.push_back("More");
    EXPECT_EQ(shown, visibleTexts(b.root.get()));

    // Lower than one row, and no height at all: everything is in "More",
    // which the column still offers; nothing is under the pointer.
    for (int32_t height : {1, 0}) {
        b.host->columnHeight = height;
        b.host->layout();
        UpdateWindow(b.column->getHandle());
        pumpPending();
        EXPECT_EQ((std::vector<std::string>{"More"}), visibleTexts(b.root.get()));
        EXPECT_EQ(names(0, 4), visibleTexts(b.more.get()));
        b.click(Point(5, 0));
        EXPECT_EQ(nullptr, b.column->getSubmenu());
        EXPECT_TRUE(b.log.empty());
    }
    // The least size keeps the rows that cannot move: only "More" here.
    const Point least = b.column->computeSize(0, 0);
    EXPECT_EQ(static_cast<int32_t>(b.column->getItemHeight()) + getEMSize(0.3f), least.y);
}

// The column keeps its measure between changes: a size asked for after its
// entries or the DPI changed must follow them, and come back with them.
TEST(LauncherWindow, TheColumnsSizeFollowsItsEntriesAndTheDpi)
{
    Board b;
    b.plain("Short", 1);
    b.show();
    const Point alone = b.column->computeSize(-1, -1);
    struct Step {
        const char* what;
        std::function<void()> change;
        int widthSign; // of the change against the size before the step
        int heightSign;
    } steps[] = {
        {"a longer entry", [&] { b.plain("A far longer entry than the first one", 2); }, 1, 1},
        {"a larger DPI", [] { setDPI(144, 144); }, 1, 1},
        {"the DPI back", [] { setDPI(96, 96); }, -1, -1},
    };
    auto sign = [](int d) { return d > 0 ? 1 : d < 0 ? -1 : 0; };
    Point before = alone;
    for (const Step& step : steps) {
        step.change();
        const Point now = b.column->computeSize(-1, -1);
        EXPECT_EQ(step.widthSign, sign(now.x - before.x)) << step.what;
        EXPECT_EQ(step.heightSign, sign(now.y - before.y)) << step.what;
        EXPECT_EQ(now, b.column->computeSize(-1, -1)) << step.what;
        before = now;
    }
    EXPECT_GT(before.x, alone.x);
    setDPI(96, 96);
}

TEST(LauncherWindow, TheProgramsColumnFollowsItsEntries)
{
    // The column is 420 pixels high: entries other cases left would push
    // this one into "More".
    const FreshLauncher fresh;
    LauncherWindow* column = createLauncher();
    ASSERT_NE(nullptr, column);
    EXPECT_EQ(column, createLauncher());
    EXPECT_EQ(column, getLauncher());
    EXPECT_EQ(static_cast<IMenuEntry*>(getLauncherRoot()), column->getRoot());
    Reference<Host> host(new Host());
    host->columnHeight = 420;
    host->add(column);
    host->create(nullptr);
    host->setVisible(true);
    pumpPending();
    Reference<Activations> listener(new Activations());
    addToLauncher(listener.get(), string("Column test entry"), nullptr, 700000);
    const uint32_t at = getLauncherRoot()->find(string("Column test entry"));
    ASSERT_NE(IMenuEntry::NONE, at);
    EXPECT_GT(column->getItemHeight(), 0u);
    EXPECT_TRUE(getLauncherRoot()->isVisible(at));
    const Rect row = column->rowRect(at);
    PostMessageA(column->getHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, row.top + 3));
    PostMessageA(column->getHandle(), WM_LBUTTONUP, 0, MAKELPARAM(20, row.top + 3));
    pumpPending();
    EXPECT_EQ(1, listener->calls);
    host->destroy();
    pumpPending();
    EXPECT_EQ(nullptr, getLauncher());
}

TEST(LauncherWindow, PaintsFaceLinesBannerAndHighlight)
{
    Board b;
    Reference<IIcon> icon(loadIconFromBitmap(programInstance, 329, 0));
    b.plain("Interfaces", 1, icon.get());
    b.plain("Addresses", 2, icon.get());
    b.plain("Routes", 3);
    b.plain("", 4);
    b.group("Tools", 5, {"Ping", "Trace", "Bandwidth"});
    for (int i = 0; i < 6; ++i)
        b.plain(names(i, 1)[0].c_str(), 10 + static_cast<uint32_t>(i));
    b.show(9);
    b.post(WM_LBUTTONDOWN, b.rowPoint(b.index("Tools")), MK_LBUTTON);
    b.post(WM_LBUTTONUP, b.rowPoint(b.index("Tools")));
    ASSERT_NE(nullptr, b.column->getSubmenu());
    b.post(WM_MOUSEMOVE, b.submenuPoint(1));

    // The column drawn into a bitmap of its own.
    const Rect client = b.column->getClientAreaBounds();
    DibCanvas canvas(client.width(), client.height());
    {
        Reference<IDC> dc(wrapDC(b.column.get(), canvas.dc()));
        b.column->paint(dc.get());
    }
    const Color face = SysColor(COLOR_BTNFACE);
    EXPECT_EQ(face.brightness(73), canvas.at(client.width() / 2, 0));
    EXPECT_EQ(face.brightness(112), canvas.at(client.width() / 2, 1));
    // The banner at the foot, the strip above it in its top-left colour
    // (deep blue), the rows' text beside it.
    EXPECT_EQ(Color(0, 0, 192), canvas.at(3, client.height() - 1 - 10));
    EXPECT_EQ(Color(0, 0, 192), canvas.at(3, 3));
    // Each row ends in the 115 % and the 92 % line; the highlighted group's
    // row (pressed: not at rest) has a sunken edge.
    const Rect row = b.column->rowRect(b.index("Routes"));
    const int32_t x = client.width() - 10;
    EXPECT_EQ(face, canvas.at(x, row.top + 3));
    EXPECT_EQ(face.brightness(115), canvas.at(x, row.bottom - 2));
    EXPECT_EQ(face.brightness(92), canvas.at(x, row.bottom - 1));
    const Rect tools = b.column->rowRect(b.index("Tools"));
    EXPECT_NE(face, canvas.at(x, tools.top));
    int dark = 0;
    for (int32_t y = row.top; y < row.bottom; ++y)
        for (int32_t px = 24; px < client.width() / 2; ++px)
            dark += canvas.at(px, y) == Color(0, 0, 0) ? 1 : 0;
    EXPECT_GT(dark, 10) << "the row's text";

    UpdateWindow(b.column->getHandle());
    UpdateWindow(b.column->getSubmenu()->getHandle());
    EXPECT_TRUE(takeScreenshot({b.column->getHandle(), b.column->getSubmenu()->getHandle()}, "launcher.png"));
}

} // namespace

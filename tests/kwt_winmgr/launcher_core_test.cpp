// The launcher's window-free core: the order of groups, the overflow into
// "More", sizes and hit testing, and the cascade's mouse state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "kwt/launcher/launcher_cascade.h"
#include "kwt/launcher/launcher_group.h"
#include "kwt/launcher/launcher_layout.h"

namespace {

class TestEntry : public IMenuEntry {
public:
    explicit TestEntry(const char* text) : text(text) {}
    string getText() override { return string(text); }
    IIcon* getIcon() override { return nullptr; }
    void activate() override { ++activations; }

    const char* text;
    int activations = 0;
};

std::vector<std::string> texts(IMenuEntry& group, bool visibleOnly)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < group.count(); ++i)
        if (!visibleOnly || group.isVisible(i))
            out.push_back(group.entryAt(i)->getText().c_str());
    return out;
}

// The launcher's shape: a root in position order whose last entry is
// "More", which holds a twin of every plain entry of the root.
struct Column {
    Reference<LauncherGroup> root{new LauncherGroup(string(), false)};
    Reference<LauncherGroup> more{new LauncherGroup(string("More"), false)};

    Column() { root->add(more.get(), 0xFFFFFFFF); }
    void plain(const char* text, uint32_t position)
    {
        Reference<IMenuEntry> entry(new TestEntry(text));
        root->add(entry.get(), position);
        more->add(entry.get(), position);
    }
    void group(const char* text, uint32_t position)
    {
        Reference<IMenuEntry> g(new LauncherGroup(string(text), true));
        root->add(g.get(), position);
    }
};

const char* const TEN[] = {"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9"};

TEST(LauncherGroup, KeepsItsOrder)
{
    struct Case {
        bool byText;
        std::vector<std::pair<const char*, uint32_t>> added;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        // Positions: equal ones keep their order of arrival.
        {false, {{"5a", 5}, {"1", 1}, {"5b", 5}}, {"1", "5a", "5b"}},
        {false, {{"x", 0xFFFFFFFF}, {"a", 0}, {"b", 1001}}, {"a", "b", "x"}},
        // Text: byte-wise, capitals first, a proper prefix first.
        {true, {{"b", 0}, {"a", 0}, {"B", 0}}, {"B", "a", "b"}},
        {true, {{"ab", 9}, {"a", 1}, {"", 5}}, {"", "a", "ab"}},
        {true, {{"same", 2}, {"other", 0}, {"same", 1}}, {"other", "same", "same"}},
        // Signed bytes: a byte above 127 sorts before every ASCII letter.
        {true, {{"z", 0}, {"\xc3\xa4", 0}}, {"\xc3\xa4", "z"}},
    };
    for (const Case& c : cases) {
        Reference<LauncherGroup> group(new LauncherGroup(string("g"), c.byText));
        std::vector<Reference<TestEntry>> keep;
        for (const auto& a : c.added) {
            keep.push_back(new TestEntry(a.first));
            EXPECT_TRUE(group->add(keep.back().get(), a.second));
        }
        EXPECT_EQ(c.shown, texts(*group, false)) << c.added.front().first;
    }
}

// Enough entries, in a scattered order, that the records' room grows
// several times while entries go in before, between and after the others.
TEST(LauncherGroup, ManyEntriesKeepTheirOrderAndReferences)
{
    for (bool byText : {false, true}) {
        Reference<LauncherGroup> group(new LauncherGroup(string("g"), byText));
        const uint32_t count = 37;
        std::vector<std::string> names(count); // the entries keep pointers into these
        for (uint32_t k = 0; k < count; ++k) {
            char text[8];
            snprintf(text, sizeof text, "%02u", k);
            names[k] = text;
        }
        std::vector<Reference<TestEntry>> keep;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t k = (i * 17) % count; // a permutation of 0..36
            keep.push_back(new TestEntry(names[k].c_str()));
            EXPECT_TRUE(group->add(keep.back().get(), k));
        }
        std::vector<std::string> expected = names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, texts(*group, false)) << byText;
        for (const Reference<TestEntry>& e : keep)
            EXPECT_EQ(2, e->getReferenceCount()) << byText;
        group = nullptr;
        for (const Reference<TestEntry>& e : keep)
            EXPECT_EQ(1, e->getReferenceCount()) << byText;
    }
}

TEST(LauncherGroup, EqualTextsKeepArrivalOrder)
{
    Reference<LauncherGroup> group(new LauncherGroup(string("g"), true));
    Reference<TestEntry> first(new TestEntry("t")), second(new TestEntry("t"));
    group->add(first.get(), 0);
    group->add(second.get(), 0);
    EXPECT_EQ(first.get(), group->entryAt(0));
    EXPECT_EQ(second.get(), group->entryAt(1));
    // Removing takes the given entry, and one not held removes nothing.
    Reference<TestEntry> stranger(new TestEntry("t"));
    group->remove(stranger.get());
    EXPECT_EQ(2u, group->count());
    group->remove(first.get());
    ASSERT_EQ(1u, group->count());
    EXPECT_EQ(second.get(), group->entryAt(0));
    EXPECT_EQ(1, first->getReferenceCount());
}

TEST(LauncherGroup, MapsVisibleRowsToIndices)
{
    Column column;
    for (uint32_t i = 0; i < 5; ++i)
        column.plain(TEN[i], i);
    column.root->setVisible(1, false);
    column.root->setVisible(3, false);
    // Visible: 0, 2, 4, 5 ("More").
    const uint32_t toIndex[] = {0, 2, 4, 5, IMenuEntry::NONE, IMenuEntry::NONE};
    for (uint32_t n = 0; n < 6; ++n)
        EXPECT_EQ(toIndex[n], column.root->visibleToIndex(n)) << n;
    const uint32_t toVisible[] = {0, 1, 1, 2, 2, 3, 4, 4};
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(toVisible[i], column.root->indexToVisible(i)) << i;
    EXPECT_EQ(4u, column.root->visibleCount());
    EXPECT_FALSE(column.root->isVisible(99));
    EXPECT_EQ(nullptr, column.root->entryAt(99));
    EXPECT_EQ(5u, column.root->find(string("More")));
    EXPECT_EQ(IMenuEntry::NONE, column.root->find(string("Mor")));
}

TEST(LauncherLayout, MovesTheLowestEntriesIntoMore)
{
    const uint32_t H = 20;
    struct Case {
        int32_t clientHeight;
        bool moreShows;
        uint32_t staying; // the first plain entries that stay
    };
    const Case cases[] = {
        {2 + 5 * H, true, 4},
        {2 + 9 * H, true, 8},
        {2 + 10 * H, false, 10},
        {2 + 11 * H, false, 10},
        {2 + 10 * H - 1, true, 8},
        {2 + H, true, 0},
        // Lower than one row, or no height at all: nothing stays, nothing wraps.
        {2 + H - 1, true, 0},
        {1, true, 0},
        {0, true, 0},
        {-40, true, 0},
    };
    for (const Case& c : cases) {
        Column column;
        for (uint32_t i = 0; i < 10; ++i)
            column.plain(TEN[i], i);
        ASSERT_TRUE(distributeIntoMore(column.root.get(), column.more.get(), c.clientHeight, H));
        EXPECT_EQ(c.moreShows, column.root->isVisible(10)) << c.clientHeight;
        for (uint32_t i = 0; i < 10; ++i) {
            EXPECT_EQ(i < c.staying, column.root->isVisible(i)) << c.clientHeight << " entry " << i;
            EXPECT_EQ(i >= c.staying, column.more->isVisible(i)) << c.clientHeight << " twin " << i;
        }
    }
}

TEST(LauncherLayout, GroupsStayAndSeparatorsNeverShowInMore)
{
    Column column;
    column.plain("a", 1);
    column.group("Tools", 2);
    column.plain("b", 3);
    column.plain("", 1001); // a separator
    column.group("Windows", 1002);
    column.plain("c", 1003);
    // Root: a, Tools, b, sep, Windows, c, More (7); three rows.
    ASSERT_TRUE(distributeIntoMore(column.root.get(), column.more.get(), 2 + 3 * 10, 10));
    EXPECT_EQ((std::vector<std::string>{"Tools", "Windows", "More"}), texts(*column.root, true));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), texts(*column.more, true));
    // Room for all six: "More" hides.
    ASSERT_TRUE(distributeIntoMore(column.root.get(), column.more.get(), 2 + 6 * 10, 10));
    EXPECT_EQ((std::vector<std::string>{"a", "Tools", "b", "", "Windows", "c"}), texts(*column.root, true));
    EXPECT_EQ((std::vector<std::string>{}), texts(*column.more, true));
    // One row short: "More" takes a row, so the lowest two plain entries
    // move out; the separator does not show in "More".
    ASSERT_TRUE(distributeIntoMore(column.root.get(), column.more.get(), 2 + 5 * 10, 10));
    EXPECT_EQ((std::vector<std::string>{"a", "Tools", "b", "Windows", "More"}), texts(*column.root, true));
    EXPECT_EQ((std::vector<std::string>{"c"}), texts(*column.more, true));
    ASSERT_TRUE(distributeIntoMore(column.root.get(), column.more.get(), 2 + 4 * 10, 10));
    EXPECT_EQ((std::vector<std::string>{"a", "Tools", "Windows", "More"}), texts(*column.root, true));
    EXPECT_EQ((std::vector<std::string>{"b", "c"}), texts(*column.more, true));
}

// An entry at the highest position (a device's "prio") arrives after "More":
// it is an entry like any other, and "More" is still the row that shows only
// when the entries do not all fit.
TEST(LauncherLayout, AnEntryAfterMoreIsStillAnEntry)
{
    Column column;
    column.plain("a", 1);
    column.plain("b", 2);
    column.plain("last", 0xFFFFFFFF);
    ASSERT_EQ((std::vector<std::string>{"a", "b", "More", "last"}), texts(*column.root, false));
    ASSERT_TRUE(distributeIntoMore(column.root.get(), column.more.get(), 2 + 3 * 10, 10));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "last"}), texts(*column.root, true));
    EXPECT_EQ((std::vector<std::string>{}), texts(*column.more, true));
    ASSERT_TRUE(distributeIntoMore(column.root.get(), column.more.get(), 2 + 2 * 10, 10));
    EXPECT_EQ((std::vector<std::string>{"a", "More"}), texts(*column.root, true));
    EXPECT_EQ((std::vector<std::string>{"b", "last"}), texts(*column.more, true));
}

TEST(LauncherLayout, WaitsForTheFirstSizeComputation)
{
    Column column;
    for (uint32_t i = 0; i < 3; ++i)
        column.plain(TEN[i], i);
    column.root->setVisible(1, false);
    EXPECT_FALSE(distributeIntoMore(column.root.get(), column.more.get(), 500, 0));
    EXPECT_FALSE(column.root->isVisible(1));
    EXPECT_TRUE(column.root->isVisible(3));
    EXPECT_EQ(IMenuEntry::NONE, launcherRowAt(column.root.get(), Point(5, 10), Point(100, 100), 0));
    Reference<LauncherGroup> empty(new LauncherGroup(string(), false));
    EXPECT_FALSE(distributeIntoMore(empty.get(), column.more.get(), 500, 10));
}

TEST(LauncherLayout, Sizes)
{
    LauncherEms em;
    em.em03 = 3;
    em.em05 = 5;
    em.em12 = 12;
    em.em14 = 14;
    em.em17 = 17;
    EXPECT_EQ(15u, launcherItemHeight(em, 10));
    EXPECT_EQ(23u, launcherItemHeight(em, 20));
    EXPECT_EQ(135u, launcherWidth(em, 50));
    EXPECT_EQ(200u + 17 + 14 + 3 + 5, launcherWidth(em, 200));
    struct Case {
        uint32_t count, moreCount, itemHeight, offered, rows;
    };
    const Case cases[] = {
        {11, 10, 15, LAUNCHER_NO_LIMIT, 11},
        {11, 10, 15, 11 * 15 + 3, 11}, // fits exactly
        {11, 10, 15, 11 * 15 + 2, 10}, // one row short
        {11, 10, 15, 5 * 15 + 3, 5},   //
        {11, 8, 15, 1 * 15 + 3, 3},    // never fewer than the fixed entries
        {11, 10, 15, 2, 1},            // lower than em(0.3): no negative count
        {11, 10, 15, 0, 1},            //
        {4, 10, 15, 0, 0},             // more twins than entries: no wrap
        {11, 10, 0, 20, 11},           // no row height yet
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rows, launcherColumnRows(c.count, c.moreCount, c.itemHeight, em, c.offered))
            << c.count << " " << c.moreCount << " " << c.itemHeight << " " << c.offered;
    EXPECT_EQ(5u * 15 + 3, launcherHeight(5, 15, em));
}

TEST(LauncherLayout, HitsRowsAndPlacesThem)
{
    Column column;
    for (uint32_t i = 0; i < 4; ++i)
        column.plain(TEN[i], i);
    column.root->setVisible(1, false);
    const Point size(100, 2 + 4 * 10);
    struct Case {
        Point point;
        uint32_t index;
    };
    const Case cases[] = {
        {Point(0, 2), 0},
        {Point(99, 11), 0},
        {Point(50, 12), 2},
        {Point(50, 22), 3},
        {Point(50, 32), 4},
        {Point(50, 1), IMenuEntry::NONE},
        {Point(-1, 5), IMenuEntry::NONE},
        {Point(100, 5), IMenuEntry::NONE},
        {Point(5, 42), IMenuEntry::NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.index, launcherRowAt(column.root.get(), c.point, size, 10)) << c.point.x << "," << c.point.y;
    const Rect r = launcherRowRect(column.root.get(), 3, 100, 10);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(22, r.top);
    EXPECT_EQ(100, r.right);
    EXPECT_EQ(33, r.bottom);
}

TEST(LauncherLayout, ASubmenuTallerThanTheScreenBreaksIntoColumns)
{
    LauncherEms em;
    em.em03 = 3;
    struct Split {
        uint32_t rows, height, perColumn, columns;
    };
    const Split splits[] = {
        {10, 10 * 10 + 3, LAUNCHER_NO_LIMIT, 1}, // fits exactly: the one column of before
        {10, 10 * 10 + 2, 9, 2},                 // one row short
        {10, 4 * 10 + 3, 4, 3},                  //
        {12, 4 * 10 + 3, 4, 3},                  // the last column full
        {10, 5, 1, 10},                          // lower than a row: still one per column
        {0, 0, LAUNCHER_NO_LIMIT, 1},            // no rows
    };
    for (const Split& c : splits) {
        const uint32_t perColumn = launcherRowsPerColumn(c.rows, 10, em, c.height);
        EXPECT_EQ(c.perColumn, perColumn) << c.rows << " rows in " << c.height;
        EXPECT_EQ(c.columns, launcherColumns(c.rows, perColumn)) << c.rows << " rows in " << c.height;
    }
    EXPECT_EQ(LAUNCHER_NO_LIMIT, launcherRowsPerColumn(10, 0, em, 5)) << "no row height yet";

    // Ten entries, the second hidden: nine rows in columns of four, 50
    // pixels wide.
    Column column;
    for (uint32_t i = 0; i < 10; ++i)
        column.plain(TEN[i], i);
    column.root->setVisible(1, false);
    column.root->setVisible(10, false); // "More"
    LauncherGrid grid;
    grid.itemHeight = 10;
    grid.perColumn = 4;
    grid.columnWidth = 50;
    const Point size(150, 2 + 4 * 10);
    struct Hit {
        Point point;
        uint32_t index;
    };
    const Hit hits[] = {
        {Point(0, 2), 0},
        {Point(49, 12), 2},
        {Point(50, 2), 5},
        {Point(99, 41), 8},
        {Point(100, 2), 9},
        {Point(120, 12), IMenuEntry::NONE}, // past the last entry
        {Point(149, 2), 9},
        {Point(60, 1), IMenuEntry::NONE},
        {Point(150, 2), IMenuEntry::NONE},
    };
    for (const Hit& c : hits)
        EXPECT_EQ(c.index, launcherRowAt(column.root.get(), c.point, size, grid)) << c.point.x << "," << c.point.y;
    // Below a column's last row there is no entry, even in a window made
    // taller by its owner.
    EXPECT_EQ(IMenuEntry::NONE, launcherRowAt(column.root.get(), Point(10, 45), Point(150, 100), grid));
    // Every visible entry's rectangle hits back to it.
    for (uint32_t i = 0; i < 10; ++i) {
        if (i == 1)
            continue;
        const Rect r = launcherRowRect(column.root.get(), i, 150, grid);
        EXPECT_EQ(50, r.width());
        EXPECT_EQ(11, r.height());
        EXPECT_EQ(i, launcherRowAt(column.root.get(), Point(r.left + 25, r.top + 5), size, grid)) << i;
    }
    const Rect last = launcherRowRect(column.root.get(), 9, 150, grid);
    EXPECT_EQ(Rect(100, 2, 150, 13), last);
}

// The column: a plain entry, a separator, a group and "More".
struct CascadeFixture : ::testing::Test {
    Column column;
    LauncherCascade cascade{column.root.get(), false};
    enum : uint32_t { PLAIN = 0, SEPARATOR = 1, GROUP = 2, MORE = 3, OFF = IMenuEntry::NONE };

    CascadeFixture()
    {
        column.plain("Open", 1);
        column.plain("", 2);
        column.group("Tools", 3);
    }
};

using C = LauncherCascade;

TEST_F(CascadeFixture, AtRestAMoveOnlyHighlights)
{
    EXPECT_EQ(C::REPAINT | C::CAPTURE, cascade.move(PLAIN, true));
    EXPECT_EQ((uint32_t)PLAIN, cascade.highlighted());
    EXPECT_FALSE(cascade.timerRunning());
    // Over a group at rest: no timer, no submenu.
    EXPECT_EQ(C::REPAINT | C::CAPTURE, cascade.move(GROUP, true));
    EXPECT_FALSE(cascade.timerRunning());
    // A separator is never highlighted; leaving releases the capture.
    EXPECT_EQ(C::REPAINT | C::STOP_TIMER | C::RELEASE_CAPTURE, cascade.move(SEPARATOR, true));
    EXPECT_EQ((uint32_t)OFF, cascade.highlighted());
    EXPECT_EQ(C::STOP_TIMER | C::RELEASE_CAPTURE, cascade.move(PLAIN, false));
}

TEST_F(CascadeFixture, PressOpensAGroupAndMovesCascadeAfterTheDelay)
{
    EXPECT_EQ(C::REPAINT | C::STOP_TIMER | C::OPEN_SUBMENU | C::CAPTURE, cascade.press(GROUP, false));
    EXPECT_EQ((uint32_t)GROUP, cascade.submenuIndex());
    EXPECT_FALSE(cascade.atRest());
    // Releasing over the group keeps the cascade open.
    EXPECT_EQ((uint32_t)C::NOTHING, cascade.release(GROUP));
    // Onto "More": the timer starts, and when it fires "More" opens.
    EXPECT_EQ(C::REPAINT | C::STOP_TIMER | C::START_TIMER, cascade.move(MORE, true));
    EXPECT_TRUE(cascade.timerRunning());
    EXPECT_EQ((uint32_t)C::OPEN_SUBMENU, cascade.timerFired());
    EXPECT_EQ((uint32_t)MORE, cascade.submenuIndex());
    EXPECT_EQ((uint32_t)C::NOTHING, cascade.timerFired()); // fires once
    // Back over the open group's row: the timer stops.
    EXPECT_EQ((uint32_t)C::STOP_TIMER, cascade.move(MORE, true));
    // Off every row: the highlight returns to the open submenu's row.
    cascade.move(PLAIN, true);
    EXPECT_EQ(C::REPAINT | C::STOP_TIMER, cascade.move(OFF, true));
    EXPECT_EQ((uint32_t)MORE, cascade.highlighted());
    // A plain row's timer closes the submenu instead of opening one.
    cascade.move(PLAIN, true);
    EXPECT_EQ((uint32_t)C::CLOSE_SUBMENU, cascade.timerFired());
    EXPECT_EQ((uint32_t)OFF, cascade.submenuIndex());
}

TEST_F(CascadeFixture, ReleaseActivatesOnlyOnThePressedPlainEntry)
{
    EXPECT_EQ(C::REPAINT | C::CAPTURE, cascade.press(PLAIN, false));
    EXPECT_EQ(C::ACTIVATE | C::REPAINT | C::STOP_TIMER | C::CLOSE_SUBMENU | C::RELEASE_CAPTURE | C::CLOSE_CASCADE,
              cascade.release(PLAIN));
    EXPECT_TRUE(cascade.atRest());
    EXPECT_EQ((uint32_t)OFF, cascade.highlighted());
    // Released elsewhere: the cascade closes without activation.
    cascade.press(PLAIN, false);
    EXPECT_EQ(0u, cascade.release(OFF) & C::ACTIVATE);
    EXPECT_TRUE(cascade.atRest());
    // Nothing highlighted: nothing happens.
    EXPECT_EQ((uint32_t)C::NOTHING, cascade.release(PLAIN));
    // A press on a separator does not take the cascade.
    EXPECT_EQ(C::CLOSE_SUBMENU | C::STOP_TIMER, cascade.press(SEPARATOR, false));
    EXPECT_TRUE(cascade.atRest());
}

TEST_F(CascadeFixture, PressOutsideClosesAndPassesOn)
{
    cascade.press(GROUP, false);
    EXPECT_EQ(C::REPAINT | C::CLOSE_SUBMENU | C::STOP_TIMER | C::RELEASE_CAPTURE | C::PASS_ON,
              cascade.press(OFF, false));
    EXPECT_TRUE(cascade.atRest());
    EXPECT_EQ((uint32_t)OFF, cascade.submenuIndex());
    // At rest a press outside is not passed on: the window got it itself.
    EXPECT_EQ(0u, cascade.press(OFF, false) & C::PASS_ON);
    // Ctrl+Shift+left only toggles the debug flag.
    EXPECT_EQ((uint32_t)C::TOGGLE_DEBUG, cascade.press(GROUP, true));
    EXPECT_EQ((uint32_t)OFF, cascade.submenuIndex());
}

TEST_F(CascadeFixture, EscapeAndFocusLossCloseTheSubmenu)
{
    cascade.press(GROUP, false);
    EXPECT_EQ(C::CLOSE_SUBMENU | C::REPAINT, cascade.escape());
    EXPECT_EQ((uint32_t)OFF, cascade.submenuIndex());
    EXPECT_EQ((uint32_t)C::NOTHING, cascade.escape());
    cascade.press(GROUP, false);
    const uint32_t effect = cascade.focusLost();
    EXPECT_EQ(C::CLOSE_SUBMENU | C::RELEASE_CAPTURE | C::STOP_TIMER,
              effect & (C::CLOSE_SUBMENU | C::RELEASE_CAPTURE | C::STOP_TIMER));
    EXPECT_TRUE(cascade.atRest());
    EXPECT_EQ((uint32_t)OFF, cascade.highlighted());
}

TEST(LauncherCascade, SubmenuStartsTimersWithoutRest)
{
    Reference<LauncherGroup> group(new LauncherGroup(string("Tools"), true));
    Reference<TestEntry> a(new TestEntry("a"));
    Reference<LauncherGroup> inner(new LauncherGroup(string("b"), true));
    group->add(a.get(), 0);
    group->add(inner.get(), 0);
    LauncherCascade sub(group.get(), true);
    EXPECT_FALSE(sub.atRest());
    EXPECT_EQ(C::REPAINT | C::STOP_TIMER | C::START_TIMER, sub.move(1, true));
    EXPECT_EQ((uint32_t)C::OPEN_SUBMENU, sub.timerFired());
    // Its inner submenu took a move: the owner row is highlighted again.
    sub.move(0, true);
    EXPECT_EQ(C::STOP_TIMER | C::REPAINT, sub.submenuTookMove());
    EXPECT_EQ(1u, sub.highlighted());
    // A plain row released in a submenu activates and closes the cascade,
    // without capture bookkeeping of its own.
    sub.move(0, true);
    const uint32_t effect = sub.release(0);
    EXPECT_TRUE(effect & C::ACTIVATE);
    EXPECT_TRUE(effect & C::CLOSE_CASCADE);
    EXPECT_FALSE(effect & C::RELEASE_CAPTURE);
}

} // namespace

// Single source events and what they leave: rows, selection and its
// notifications, status updates.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/fake_table_source.h"
#include "tests/table/table_test_host.h"

namespace {

// A table of five rows for the tests to fire events at. Ids 0 to 4 carry keys 1 to 5, so at the
// start all of them pass the filter and both orderings give 0 1 2 3 4; what a test then sees
// differ comes from its own events.
struct EventTable {
    // With strict the rows keep the source's order; without it the key column decides their
    // places.
    explicit EventTable(bool strict = false) : m(strict, &host)
    {
        m.setSource(source.get());
        m.addColumn(data.get(), "Key", 40, "", true, nullptr, false);
        vector<ModelFilter> filters;
        filters.add(ModelFilter{new KeyPredicate(10, 0), 0}); // keys ending in 0 are hidden
        m.setFilters(filters);
        for (uint32_t id = 0; id < 5; ++id)
            source->put(id, FakeRecord(id + 1), id);
        // The rows are read before the table attaches, so each test starts from a filled table and
        // its counters can be compared from a known state.
        m.reload();
        m.attach();
    }
    // The body runs before any member is destroyed, so the table detaches while the source
    // reference is still held.
    ~EventTable() { m.detach(); }
    std::vector<uint32_t> ids() { return shownIds(m); }
    // Declared before the table, which is given its address: members die in reverse order, so the
    // host outlives the table.
    CountingHost host;
    TableModel m;
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<KeyColumnData> data{new KeyColumnData()};
};

TEST(TableRowEvents, EachEventLeavesTheRowsItShould)
{
    struct Case {
        const char* what;
        void (*act)(FakeTableSource&);
        std::vector<uint32_t> ids;
    };
    // Keys decide the places, and an equal key goes behind the row already there: id 7 with key 3
    // lands after id 2, and with key 4 after id 3. Key 9 sends id 0 to the end, while keys 20 and
    // 30 are hidden.
    const Case cases[] = {
        {"an added object that fails the filters",
         [](FakeTableSource& s) { s.add(7, FakeRecord(20)); },
         {0, 1, 2, 3, 4}},
        {"an added object", [](FakeTableSource& s) { s.add(7, FakeRecord(3)); }, {0, 1, 2, 7, 3, 4}},
        {"a change that now fails", [](FakeTableSource& s) { s.change(2, FakeRecord(30)); }, {0, 1, 3, 4}},
        {"a change of the key", [](FakeTableSource& s) { s.change(0, FakeRecord(9)); }, {1, 2, 3, 4, 0}},
        {"a removal", [](FakeTableSource& s) { s.remove(3); }, {0, 1, 2, 4}},
        {"a removal of an unknown id", [](FakeTableSource& s) { s.fire(2, 40); }, {0, 1, 2, 3, 4}},
        {"a change of an unknown id", [](FakeTableSource& s) { s.fire(1, 40); }, {0, 1, 2, 3, 4}},
        {"a hidden object that now passes",
         [](FakeTableSource& s) {
             s.add(7, FakeRecord(20));
             s.change(7, FakeRecord(4));
         },
         {0, 1, 2, 3, 7, 4}},
    };
    for (const Case& c : cases) {
        // A new table for each case, so that no case builds on the rows another one left.
        EventTable t;
        c.act(*t.source);
        EXPECT_EQ(t.ids(), c.ids) << c.what;
    }
}

TEST(TableRowEvents, WhileASortIsPendingAChangedRowOnlyGetsItsHeight)
{
    EventTable t;
    t.m.setShowCategories(false);
    FakeRecord r{9};
    r.notes = 2;
    // A reset of a related source's kind would leave the sort pending; a
    // category switch does the same.
    t.source->put(0, r, 0);
    t.m.headerDoubleClick(4); // descending: 5 4 3 2 1 -> ids 4 3 2 1 0
    // Id 0 leads because its record now has key 9: descending, the keys are 9 5 4 3 2.
    EXPECT_EQ(t.ids(), (std::vector<uint32_t>{0, 4, 3, 2, 1}));
    // Three lines of 15: the row's own and one for each of its two notes.
    EXPECT_EQ(t.m.row(0).height, 45);
}

TEST(TableRowEvents, ARemovedIdLeavesTheSelectionWithOneNotification)
{
    EventTable t;
    t.m.select(1);
    t.m.select(3);
    // Counted after both selects, so that only the removals are measured.
    int before = t.host.selections;
    t.source->remove(3);
    EXPECT_EQ(t.host.selections, before + 1);
    EXPECT_EQ(t.m.selection().size(), 1u);
    EXPECT_TRUE(t.m.selection().contains(1));
    t.source->remove(4); // not selected: no notification
    EXPECT_EQ(t.host.selections, before + 1);
}

TEST(TableRowEvents, AReloadDropsSelectedIdsThatAFilterHides)
{
    EventTable t;
    for (uint32_t id : {0u, 1u, 2u})
        t.m.select(id);
    t.source->put(1, FakeRecord(10), 1); // hidden from now on, without an event
    t.source->put(2, FakeRecord(20), 2);
    int before = t.host.selections;
    t.m.reload();
    // Two ids leave the selection, 1 and 2, yet the host hears of it once. The second reload finds
    // nothing more to drop and must stay silent.
    EXPECT_EQ(t.host.selections, before + 1);
    EXPECT_EQ(t.m.selection().size(), 1u);
    EXPECT_TRUE(t.m.selection().contains(0));
    t.m.reload();
    EXPECT_EQ(t.host.selections, before + 1);
}

TEST(TableRowEvents, IndexesShrinkWithTheRows)
{
    EventTable t;
    t.m.focusedRow = 4;
    t.m.anchorRow = 4;
    // An insert position lies between rows, so with five rows 5 is valid and means behind the last
    // one.
    t.m.dragInsertRow = 5;
    t.source->remove(4);
    // The focus was on the removed row and is lost, whereas the anchor falls back to the new last
    // row, 3, and the insert position to the new row count, 4.
    EXPECT_EQ(t.m.focusedRow, TableModel::NONE);
    EXPECT_EQ(t.m.anchorRow, 3u);
    EXPECT_EQ(t.m.dragInsertRow, 4u);
}

TEST(TableRowEvents, EventsReportTheEmptyMessageAndTheStatus)
{
    EventTable t;
    int statuses = t.host.statuses;
    t.source->emptyMessage = "nothing matches";
    // A change event for a row that exists and did not change: the message and the status are
    // refreshed even so, and the message shows although the table has rows.
    t.source->fire(1, 0);
    EXPECT_TRUE(t.host.emptyShown);
    EXPECT_EQ(t.host.statuses, statuses + 1);
    t.source->emptyMessage.clear();
    t.source->fire(1, 0);
    EXPECT_FALSE(t.host.emptyShown);
}

TEST(TableRowEvents, UnsortedPlacementFollowsTheSource)
{
    EventTable t(true);
    t.source->add(7, FakeRecord(20), 2); // hidden: takes no place
    t.source->add(8, FakeRecord(3), 2);  // before 7 and 2 in the source
    // The source now holds 0 1 8 7 2 3 4. Id 8 stands before id 2 although both have key 3, so the
    // place comes from the source and not from the key.
    EXPECT_EQ(t.ids(), (std::vector<uint32_t>{0, 1, 8, 2, 3, 4}));
    // A position beyond the end puts the object last.
    t.source->move(0, 99);
    EXPECT_EQ(t.ids(), (std::vector<uint32_t>{1, 8, 2, 3, 4, 0}));
    t.source->move(4, 0);
    EXPECT_EQ(t.ids(), (std::vector<uint32_t>{4, 1, 8, 2, 3, 0}));
}

// A source that loads page by page ends each page in a reset naming the
// appended objects: their rows join without re-reading the source, and the
// rows, heights and selection end as a reload of the whole source gives them.
TEST(TableRowEvents, AppendedPagesAddTheirRowsWithoutReadingTheSourceAgain)
{
    struct Case {
        const char* what;
        bool strict;
        bool categories;
        bool tree;
        uint32_t reads; // walks of the source by the three pages
    };
    const Case cases[] = {
        {"in the source's order", true, false, false, 0},
        {"sorted by key", false, false, false, 0},
        {"sorted, with category strips", false, true, false, 0},
        {"in tree mode, which reads again", false, false, true, 3},
    };
    for (const Case& c : cases) {
        EventTable t(c.strict);
        t.m.setShowCategories(c.categories);
        t.m.setTreeMode(c.tree);
        t.m.select(1);
        t.m.select(3);
        // Taken after the mode switches, so that only walks caused by the pages count.
        uint32_t before = t.source->iterations;
        uint32_t next = 5;
        for (uint32_t page = 0; page < 3; ++page) {
            std::vector<std::pair<uint32_t, FakeRecord>> added;
            // The ids run from 5 to 184 over the three pages. As 37 and 101 share no factor, ids
            // 101 apart get equal keys: 5 and 106 both have key 84. So the sorted cases must place
            // ties as a reload does.
            for (uint32_t k = 0; k < 60; ++k, ++next) {
                // Keys fall between the earlier ones; every tenth is hidden;
                // some have notes; in tree mode, some hang under row 2.
                FakeRecord r((next * 37) % 101);
                r.notes = next % 7 == 0 ? 2 : 0;
                r.group = next % 4;
                if (next % 5 == 0)
                    r.parent = 2;
                added.push_back({next, r});
            }
            t.source->appendAll(added);
        }
        // Checked before the second table reloads, since that walks the same source and would
        // raise the count.
        EXPECT_EQ(t.source->iterations - before, c.reads) << c.what;

        TableModel fresh(c.strict, &t.host);
        fresh.setSource(t.source.get(), false);
        fresh.addColumn(t.data.get(), "Key", 40, "", true, nullptr, false);
        fresh.setFilters(t.m.getFilters());
        fresh.setShowCategories(c.categories);
        fresh.setTreeMode(c.tree);
        fresh.reload();
        EXPECT_EQ(t.ids(), shownIds(fresh)) << c.what;
        EXPECT_EQ(t.m.totalHeight(), fresh.totalHeight()) << c.what;
        // The checks above do not stop the test, so the loop is bounded by both row counts in case
        // they differ.
        for (uint32_t i = 0; i < t.m.rowCount() && i < fresh.rowCount(); ++i)
            ASSERT_EQ(t.m.row(i).header, fresh.row(i).header) << c.what << ", row " << i;
        EXPECT_EQ(t.m.selection().size(), 2u) << c.what;
        EXPECT_TRUE(t.m.selection().contains(1) && t.m.selection().contains(3)) << c.what;
        // Every row can still be found by its id.
        for (uint32_t i = 0; i < t.m.rowCount(); ++i)
            ASSERT_EQ(t.m.findRow(t.m.row(i).id), i) << c.what;
    }
}

TEST(TableRowEvents, AnAppendedPageBeforeTheFirstReadReadsEverything)
{
    QuietTableHost host;
    Reference<FakeTableSource> source(new FakeTableSource());
    TableModel m(true, &host);
    for (uint32_t id = 0; id < 3; ++id)
        source->put(id, FakeRecord(id), id);
    m.setSource(source.get(), false);
    m.attach();
    source->appendAll({{3, FakeRecord(3)}, {4, FakeRecord(4)}});
    // Ids 0 to 2 were put in without an event and never read, so adding only the named objects
    // would show just 3 and 4.
    EXPECT_EQ(shownIds(m), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
    m.detach();
}

} // namespace

namespace {

TEST(TableComments, TheCommentColumnFiltersOnlyWhileCommentsAreEnabled)
{
    CountingHost host;
    TableModel m(true, &host);
    Reference<FakeTableSource> source(new FakeTableSource());
    m.setSource(source.get());
    // The third differs from the fourth only in case, and the first is empty, to show on which
    // side of each operator they fall.
    const char* comments[] = {"", "xabcx", "ABC", "abc"};
    for (uint32_t id = 0; id < 4; ++id) {
        FakeRecord r(id);
        r.comment = comments[id];
        source->put(id, r, id);
    }
    EXPECT_FALSE(m.commentColumn()->filter);
    m.enableComments(true);
    FilterFactory* factory = m.commentColumn()->filter;
    // Fatal on null, because the factory is used right below.
    ASSERT_TRUE(factory);
    vector<unsigned int> ops;
    factory->listOperators(ops);
    EXPECT_EQ(std::vector<unsigned int>(ops.begin(), ops.end()), (std::vector<unsigned int>{0, 1}));
    EXPECT_EQ(factory->makePredicate(2, "abc"), nullptr);
    struct Case {
        unsigned int op;
        std::vector<uint32_t> shown;
    };
    // Operator 0 keeps the comments that contain the text in the same case, ids 1 and 3; operator
    // 1 keeps the rest, the empty comment included.
    for (Case c : {Case{0, {1, 3}}, Case{1, {0, 2}}}) {
        vector<ModelFilter> filters;
        filters.add(ModelFilter{factory->makePredicate(c.op, "abc"), 0});
        m.setFilters(filters);
        m.reload();
        EXPECT_EQ(shownIds(m), c.shown) << c.op;
    }
    m.enableComments(false);
    EXPECT_FALSE(m.commentColumn()->filter);
}

} // namespace

namespace {

TEST(TableComments, InlineCommentsFollowTheSessionUntilTheTableChooses)
{
    CountingHost host;
    TableModel m(true, &host);
    Reference<FakeTableSource> source(new FakeTableSource());
    m.setSource(source.get());
    FakeRecord r(1);
    r.comment = "note";
    source->put(0, r, 0);
    m.startInlineComments(true);
    m.enableComments(true);
    m.reload();
    EXPECT_EQ(m.commentColumn()->visible, 1);
    // One line only: shown in its column, the comment adds nothing to the height.
    EXPECT_EQ(m.row(0).height, 15);
    // The user turns inline comments off for this table only.
    m.chooseInlineComments(false, true);
    EXPECT_TRUE(m.inlineCommentsChosen());
    EXPECT_EQ(m.commentColumn()->visible, 0);
    EXPECT_EQ(m.row(0).height, 30); // the ";;; " line above the row
    m.globalInlineCommentsChanged(true);
    // The session's value no longer reaches a table that has made its own choice.
    EXPECT_FALSE(m.getInlineComments());
    // Choosing the session's value again makes the table follow it.
    m.chooseInlineComments(true, true);
    EXPECT_FALSE(m.inlineCommentsChosen());
    m.globalInlineCommentsChanged(false);
    EXPECT_FALSE(m.getInlineComments());
    // Following the session again, the table moves the comment back above the row: two lines of
    // 15.
    EXPECT_EQ(m.row(0).height, 30);
}

} // namespace

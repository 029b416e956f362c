// Columns, their anchors and visibility, and the sort-key chain: header
// clicks, codes, ties and rows without a related object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kwt/model/enum_event.h"
#include "kwt/table/row_number_column_data.h"
#include "tests/support/fake_table_source.h"
#include "tests/table/table_test_host.h"

namespace {

// Drives a TableModel through its public calls and compares the resulting names, visibility, sort
// codes and shown ids with literal lists. The small helpers turn model state into std::vector so
// that gtest can compare and print it. Four system columns stand in front of the data columns,
// which is why the first data column has index 4, and "Comment" stays last. The header and
// sort-code tests start from SortedTable, built anew for each case because clicks and codes change
// its key chain. Later tests put records in a FakeTableSource and read the row order back, and the
// last two cover row numbers and a column that announces its own changes.
std::vector<std::string> names(const TableModel& m)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < m.columnCount(); ++i)
        out.push_back(m.column(i)->name.c_str());
    return out;
}

std::vector<int> visibility(const TableModel& m)
{
    std::vector<int> out;
    for (uint32_t i = 0; i < m.columnCount(); ++i)
        out.push_back(m.column(i)->visible);
    return out;
}

// A code packs column and direction into one number. Counting data columns from 0, code n sorts
// column n ascending and 255 - n sorts it descending: 1 is the second data column ascending, 254
// the same column descending. The primary key comes first.
std::vector<uint32_t> codes(const TableModel& m)
{
    vector<uint32_t> c;
    m.getSortOrder(c);
    return std::vector<uint32_t>(c.begin(), c.end());
}

// The model takes the project's own vector type, not std::vector, so literal lists are copied over
// element by element.
vector<uint32_t> toCodes(const std::vector<uint32_t>& list)
{
    vector<uint32_t> c;
    for (uint32_t v : list)
        c.add(v);
    return c;
}

TEST(TableColumns, ANewTableShowsOnlyTheFlagsColumnInBothModes)
{
    for (bool strict : {false, true}) {
        CountingHost host;
        TableModel m(strict, &host);
        EXPECT_EQ(names(m), (std::vector<std::string>{"#", "", "_name", "_value", "Comment"}));
        // "#" is hidden here even when the table was constructed strict. The constructor argument
        // alone does not show it, so the setStrictOrdering(true) below has to set the visibility
        // even if the mode is already on.
        EXPECT_EQ(visibility(m), (std::vector<int>{0, 1, 0, 0, 0}));
        for (uint32_t i = 0; i < m.columnCount(); ++i)
            EXPECT_EQ(m.column(i)->defaultVisible, 1) << i;
        m.setStrictOrdering(true);
        EXPECT_EQ(m.column(0)->visible, 1);
        m.setStrictOrdering(false);
        EXPECT_EQ(m.column(0)->visible, 0);
    }
}

TEST(TableColumns, DataColumnsGoBeforePinnedOnesWithTheirAnchors)
{
    CountingHost host;
    TableModel m(false, &host);
    Reference<KeyColumnData> data(new KeyColumnData());
    // The pinned filter column goes in first on purpose: A and B must still land in front of it,
    // in the order they were added.
    m.addFilterColumn("P", nullptr);
    m.addColumn(data.get(), "A", 50, "", true, nullptr, false);
    m.addColumn(data.get(), "B", 50, "", true, nullptr, false);
    EXPECT_EQ(names(m), (std::vector<std::string>{"#", "", "_name", "_value", "A", "B", "P", "Comment"}));
    // An anchor is the name of the column directly to the left. P was added before A and B
    // existed, so its anchor B shows that later insertions keep the anchors of the columns behind
    // them up to date.
    EXPECT_EQ(std::string(m.column(4)->anchor.c_str()), "_value");
    EXPECT_EQ(std::string(m.column(5)->anchor.c_str()), "A");
    EXPECT_EQ(std::string(m.column(6)->anchor.c_str()), "B");
    EXPECT_EQ(std::string(m.column(7)->anchor.c_str()), "P");
    EXPECT_EQ(m.column(6)->pinned, 1);
    EXPECT_FALSE(m.column(6)->data);
    EXPECT_EQ(m.column(6)->visible, 0);
}

TEST(TableColumns, TheFirstColumnWithDataBecomesTheOnlyKey)
{
    CountingHost host;
    TableModel m(false, &host);
    Reference<FakeTableSource> source(new FakeTableSource());
    m.setSource(source.get());
    Reference<KeyColumnData> data(new KeyColumnData());
    m.addFilterColumn("P", nullptr);
    // A filter column has no data to compare, so it must not start the key chain. A then creates
    // the key, and B leaves it alone: the codes stay {0}, not {0, 1}.
    EXPECT_EQ(m.sortKeys(), nullptr);
    m.addColumn(data.get(), "A", 50, "", true, nullptr, false);
    m.addColumn(data.get(), "B", 50, "", true, nullptr, false);
    EXPECT_EQ(codes(m), (std::vector<uint32_t>{0}));
    EXPECT_EQ(m.sortKeys()->column.get(), m.column(4));
    EXPECT_EQ(m.sortKeys()->ascending, 1);
}

TEST(TableColumns, VisibilityByIndexAndNameSkipsCommentAndColumnsWithoutData)
{
    CountingHost host;
    TableModel m(false, &host);
    Reference<KeyColumnData> data(new KeyColumnData());
    m.addColumn(data.get(), "A", 50, "", true, nullptr, false);
    m.addFilterColumn("P", nullptr);
    // The index counts from the first column after the system ones: 0 is A at column 4, 1 is P at
    // column 5 and 2 is "Comment" at column 6. The call changes the default visibility along with
    // the current one.
    m.setColumnVisible(0, false);
    EXPECT_EQ(m.column(4)->visible, 0);
    EXPECT_EQ(m.column(4)->defaultVisible, 0);
    m.setColumnVisible(1, true); // filter-only
    EXPECT_EQ(m.column(5)->visible, 0);
    m.setColumnVisible(2, true); // "Comment"
    EXPECT_EQ(m.commentColumn()->visible, 0);
    m.setColumnVisible(40, true); // no such column
    m.setColumnVisibleByName("A", true);
    EXPECT_EQ(m.column(4)->visible, 1);
    m.setColumnVisibleByName("Comment", true);
    EXPECT_EQ(m.commentColumn()->visible, 0);
}

// A table with data columns 0..6 over one source, sorted by column 0.
struct SortedTable {
    // Members are initialised before this body runs, so source and data are ready although they
    // are declared below. The columns C0 to C6 get indexes 4 to 10.
    SortedTable()
    {
        m.setSource(source.get());
        for (int i = 0; i < 7; ++i)
            m.addColumn(data.get(), string(("C" + std::to_string(i)).c_str()), 40, "", true, nullptr, false);
    }
    // The host must stay declared before the table, which gets its address: members are built in
    // this order and destroyed in reverse, so the host outlives the table.
    CountingHost host;
    TableModel m{false, &host};
    Reference<FakeTableSource> source{new FakeTableSource()};
    // One KeyColumnData serves all seven columns, so they differ by name and place, not by how
    // they compare records.
    Reference<KeyColumnData> data{new KeyColumnData()};
};

TEST(TableSorting, HeaderClicksBuildTheChain)
{
    struct Case {
        std::vector<uint32_t> clicks; // column indexes, 0 is "#"
        std::vector<uint32_t> chain;
        bool strict;
    };
    // Clicks use column indexes and chains use sort codes, so click 5 matches code 1; A and B in
    // the remarks are C0 and C1. For {6, 5, 6} the chain goes {0}, {2, 0}, {1, 2, 0}, {2, 1, 0}:
    // the last click takes the old key 2 out before putting it in front, so no column appears
    // twice.
    const Case cases[] = {
        {{}, {0}, false},
        {{5}, {1, 0}, false},          // B while A is primary: B, A
        {{5, 4}, {0, 1}, false},       // then A: A, B
        {{5, 4, 4}, {255, 1}, false},  // A again flips it
        {{4}, {255}, false},           // the primary key flips
        {{6, 5, 6}, {2, 1, 0}, false}, // an older key of the column leaves
        {{0}, {0}, true},              // "#" turns strict ordering on, keeps the chain
        {{0, 0}, {0}, false},
        {{0, 5}, {1, 0}, false}, // any data column turns it off
        {{2}, {0}, false},       // system columns cannot sort
    };
    for (const Case& c : cases) {
        SortedTable t;
        for (uint32_t click : c.clicks)
            t.m.headerClick(click);
        EXPECT_EQ(codes(t.m), c.chain) << ::testing::PrintToString(c.clicks);
        EXPECT_EQ(t.m.isStrictOrdering(), c.strict) << ::testing::PrintToString(c.clicks);
    }
}

TEST(TableSorting, DoubleClickFlipsOnlyThePrimaryKey)
{
    SortedTable t;
    t.m.headerClick(5); // B ascending, A
    t.m.headerDoubleClick(5);
    EXPECT_EQ(codes(t.m), (std::vector<uint32_t>{254, 0}));
    // A is the second key here. A single click would bring it to the front, but a double click on
    // it must change neither order nor direction.
    t.m.headerDoubleClick(4); // not the primary key
    EXPECT_EQ(codes(t.m), (std::vector<uint32_t>{254, 0}));
}

TEST(TableSorting, CodesRoundTripAndBadCodesFallBack)
{
    struct Case {
        std::vector<uint32_t> in;
        std::vector<uint32_t> out;
    };
    // With seven columns the usable codes are 0 to 6 and, descending, 249 to 255. Each unusable
    // code is dropped on its own: {6, 999, 254} keeps 6 and 254. In {200, 300, 59} nothing is
    // left, as 200 would mean column 55, so the chain falls back to the first data column.
    const Case cases[] = {
        {{3, 250}, {3, 250}},
        {{250, 3}, {250, 3}},
        {{3, 3}, {3}},
        {{3, 252}, {3}}, // the same column twice: the first wins
        {{40}, {0}},     // no such column: the first data column
        {{200, 300, 59}, {0}},
        {{}, {0}},
        {{127}, {0}},
        {{128}, {0}}, // descending 127: beyond the columns
        {{6, 999, 254}, {6, 254}},
    };
    for (const Case& c : cases) {
        SortedTable t;
        t.m.setSortOrder(toCodes(c.in));
        EXPECT_EQ(codes(t.m), c.out) << ::testing::PrintToString(c.in);
    }
}

TEST(TableSorting, CodesAreIgnoredInStrictModeAndWithFewColumns)
{
    SortedTable t;
    // Strict mode makes setSortOrder a no-op, so the chain keeps the key that the first data
    // column brought.
    t.m.setStrictOrdering(true);
    t.m.setSortOrder(toCodes({3}));
    EXPECT_EQ(codes(t.m), (std::vector<uint32_t>{0}));

    // Without a data column the table has five columns: nothing to sort by.
    CountingHost host;
    TableModel bare(false, &host);
    bare.setSortOrder(toCodes({0}));
    EXPECT_EQ(bare.sortKeys(), nullptr);
}

TEST(TableSorting, NewSourceKeepsTheSortCodes)
{
    SortedTable t;
    t.m.setSortOrder(toCodes({3, 250}));
    Reference<FakeTableSource> other(new FakeTableSource());
    // The key order is the reverse of the id order, so the expected {1, 0} can only come from
    // sorting the new source's rows.
    other->put(0, FakeRecord(2), 0);
    other->put(1, FakeRecord(1), 1);
    t.m.setSource(other.get());
    EXPECT_EQ(codes(t.m), (std::vector<uint32_t>{3, 250}));
    // The key must point to the new source as well as keep its code. The cast gives both sides the
    // same pointer type.
    EXPECT_EQ(t.m.sortKeys()->primary.get(), static_cast<ITableData*>(other.get()));
    EXPECT_EQ(shownIds(t.m), (std::vector<uint32_t>{1, 0}));
}

TEST(TableSorting, TiesKeepTheSourceOrderInBothDirections)
{
    SortedTable t;
    // Ids in source order 4, 2, 0, 3, 1; keys tie in pairs.
    const uint32_t keys[] = {7, 5, 7, 5, 9};
    for (uint32_t id : {4u, 2u, 0u, 3u, 1u})
        t.source->put(id, FakeRecord(keys[id]), 99);
    t.m.reload();
    EXPECT_EQ(shownIds(t.m), (std::vector<uint32_t>{1, 3, 0, 2, 4}));
    t.m.headerClick(4);
    // Tied rows keep their relative order when the direction flips: 1 stays before 3 and 0 before
    // 2. Simply reversing the ascending list would give {4, 2, 0, 3, 1}, so a descending sort has
    // to swap the comparison of keys and leave ties alone.
    EXPECT_EQ(shownIds(t.m), (std::vector<uint32_t>{4, 0, 2, 1, 3}));
}

TEST(TableSorting, ARowWithoutARelatedObjectSortsFirstInBothDirections)
{
    CountingHost host;
    TableModel m(false, &host);
    Reference<FakeTableSource> primary(new FakeTableSource());
    Reference<FakeTableSource> related(new FakeTableSource());
    Reference<KeyColumnData> data(new KeyColumnData());
    m.setSource(primary.get());
    m.addColumn(data.get(), "Own", 40, "", true, nullptr, false);
    // The order of calls matters: a column belongs to the source added last before it, so "Own"
    // reads primary and "Related" reads related.
    m.addSource(related.get());
    m.addColumn(data.get(), "Related", 40, "", true, nullptr, false);
    for (uint32_t id = 0; id < 5; ++id)
        primary->put(id, FakeRecord(id), id);
    // Rows of the two sources are matched by id. Ids 0 and 2 get no related record; 1, 3 and 4 get
    // keys 30, 10 and 20.
    related->put(1, FakeRecord(30), 0);
    related->put(3, FakeRecord(10), 1);
    related->put(4, FakeRecord(20), 2);
    m.headerClick(5);
    EXPECT_EQ(shownIds(m), (std::vector<uint32_t>{0, 2, 3, 4, 1}));
    m.headerClick(5);
    // Descending turns only the rows that have a related object, from 3, 4, 1 to 1, 4, 3. Rows 0
    // and 2 stay in front, so the check for a missing object must come before the direction is
    // applied.
    EXPECT_EQ(shownIds(m), (std::vector<uint32_t>{0, 2, 1, 4, 3}));
}

} // namespace

namespace {

// A row-number column over a source whose order is or is not kept.
class NumberedRows : public RowNumberColumnData {
public:
    using RowNumberColumnData::RowNumberColumnData;
    // Painting, tooltip and font are stubbed because the test uses none of them; text, comparison
    // and category come from the base class under test.
    int paint(IDC*, IObject*, const Rect&, const Color&, const string&, bool) override { return 0; }
    IWindow* createTooltip(IDC*, IObject*, const Rect&) override { return nullptr; }
    IFont* getFont(IObject*) override { return nullptr; }
};

TEST(TableColumns, RowNumbersArePositionsInTheSourceFromZero)
{
    Reference<FakeTableSource> source(new FakeTableSource());
    vector<Reference<ITableData>> sources;
    sources.add(Reference<ITableData>(source.get()));
    Reference<NumberedRows> numbers(new NumberedRows(sources));
    // The ids run against the positions, 5 at 0 and 2 at 1, so a number taken from the id would
    // fail.
    source->put(5, FakeRecord(1), 0);
    source->put(2, FakeRecord(1), 1);
    IObject* first = source->getObject(5);
    IObject* second = source->getObject(2);
    EXPECT_EQ(std::string(numbers->getText(first).c_str()), "0");
    EXPECT_EQ(std::string(numbers->getText(second).c_str()), "1");
    EXPECT_TRUE(numbers->less(first, second));
    EXPECT_FALSE(numbers->less(second, first));
    EXPECT_TRUE(numbers->hasValue(first));
    // Once the source no longer keeps an order, a position means nothing: the text is empty, there
    // is no value and the category is the all-ones number.
    source->ordered = false;
    EXPECT_EQ(std::string(numbers->getText(first).c_str()), "");
    EXPECT_FALSE(numbers->hasValue(first));
    EXPECT_EQ(numbers->getCategory(first), 0xFFFFFFFFu);
}

} // namespace

namespace {

class ChangingColumn : public KeyColumnData {
public:
    IListener* notifier() override
    {
        // Counts the requests, so the test can tell a remembered notifier from one fetched again.
        ++asked;
        return changes;
    }
    void change()
    {
        Reference<IEvent> e(createEnumEvent(4, 0xFFFFFFFFu, false));
        changes->fire(e);
    }
    Reference<EventSource> changes{createEventSource()};
    int asked = 0;
};

TEST(TableColumns, AColumnNotifierRepaintsOnlyWhileTheTableListens)
{
    CountingHost host;
    TableModel m(false, &host);
    Reference<FakeTableSource> source(new FakeTableSource());
    Reference<ChangingColumn> data(new ChangingColumn());
    m.setSource(source.get());
    m.addColumn(data.get(), "Live", 40, "", true, nullptr, false);
    m.attach();
    Column* c = m.column(4);
    EXPECT_EQ(m.columnNotifier(c), static_cast<IListener*>(data->changes.get()));
    EXPECT_EQ(m.columnNotifier(c), static_cast<IListener*>(data->changes.get()));
    // Two lookups returned the same notifier but asked the column data once, so the table
    // remembers the answer.
    EXPECT_EQ(data->asked, 1);
    int before = host.invalidates;
    data->change();
    EXPECT_EQ(host.invalidates, before + 1);
    m.detach();
    data->change();
    EXPECT_EQ(host.invalidates, before + 1);
    // Detaching must take the table's listener out of the column's event source, not just ignore
    // its events; otherwise the source would go on holding a listener that may be gone.
    EXPECT_EQ(data->changes->size(), 0u);
    // Attaching again restores the subscription without another columnNotifier call. The event
    // fired while detached is not made up for, hence before + 2 and not + 3.
    m.attach();
    data->change();
    EXPECT_EQ(host.invalidates, before + 2);
    // Ends the subscription while table, source and column data all still exist.
    m.detach();
}

} // namespace

// The filter bar's rows: marking, applying with refused rows, operand names,
// device-filter columns, and keeping the rows in the table's settings.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/member_type.h"
#include "kwt/model/filter_factory.h"
#include "kwt/model/static_enum.h"
#include "kwt/persist/settings_store.h"
#include "kwt/table/filter_rows.h"
#include "tests/support/fake_table_source.h"
#include "tests/table/table_test_host.h"

namespace {

// Runs FilterRows against a real TableModel but with recorded views instead of widgets. A
// FakeRowView holds what a user would have picked or typed and notes what the rows tell it to
// show, mark or focus. It sends no notifications, so a test changes its fields and then calls
// columnChanged, operatorChanged or operandChanged itself. applyFilters then reads the views and
// passes the readable rows on to the table, and the tests check marks, button state and shown ids.
// Bar wires all of this together, and the last test also goes through the settings store, which
// outlives a Bar.
struct FakeRowView : IFilterRowView {
    uint32_t columnValue() override { return column; }
    bool operatorValue(uint32_t* op) override
    {
        if (hasOperator)
            *op = op_;
        return hasOperator;
    }
    string operandText() override { return string((namesShown ? boxText : editText).c_str()); }
    void showOperandNames(IEnum* n) override
    {
        names = n;
        namesShown = true;
        boxText.clear();
    }
    void showOperandEdit() override
    {
        names = nullptr;
        namesShown = false;
        editText.clear();
    }
    void selectColumn(uint32_t c) override { column = c; }
    void selectOperator(uint32_t o) override
    {
        op_ = o;
        hasOperator = true;
    }
    void setOperandText(const string& text) override { boxText = editText = text.c_str(); }
    void reloadOperators() override { ++operatorReloads; }
    void mark(Part part, Mark how) override { marks[part] = how; }
    void focusOperand() override { ++focused; }

    uint32_t column = 0xFFFFFFFFu;
    bool hasOperator = false;
    uint32_t op_ = 0;
    std::string editText;
    std::string boxText;
    bool namesShown = false;
    IEnum* names = nullptr;
    int operatorReloads = 0;
    std::map<int, int> marks;
    int focused = 0;
};

struct BarHost : IFilterBarHost {
    IFilterRowView* createRowView(uint32_t) override
    {
        views.push_back(std::make_unique<FakeRowView>());
        // The rows keep this raw pointer. Holding the views by unique_ptr keeps their addresses
        // fixed when the vector grows.
        return views.back().get();
    }
    // The view is marked and counted but not freed, so a late access by the rows reads a column
    // number no table here has instead of freed memory.
    void destroyRowView(IFilterRowView* view) override
    {
        for (auto& v : views) {
            if (v.get() == view)
                v->column = 0xDEADu; // gone: a later use would show
        }
        ++destroyed;
    }
    void setFilterButtonEnabled(bool on) override { buttonEnabled = on; }
    void columnsChanged() override { ++columnReloads; }
    void relayout() override {}
    std::vector<std::unique_ptr<FakeRowView>> views;
    bool buttonEnabled = false;
    int columnReloads = 0;
    int destroyed = 0;
};

// Columns land at 4 "Key", 5 "Named" with a list of operand names, 6 "Plain" without a filter
// factory and 7 "Device" with a hard filter. Records 0 to 5 have a key equal to their id, so
// expected ids can be read as keys.
struct Bar {
    Bar()
    {
        table.setSource(source.get());
        table.addColumn(data.get(), "Key", 40, "", true, keys.get(), false);
        table.addColumn(data.get(), "Named", 40, "", true, named.get(), false);
        table.addColumn(data.get(), "Plain", 40, "", true, nullptr, false);
        table.addFilterColumn("Device", device.get());
        named->names = names.get();
        device->hard = true;
        for (uint32_t id = 0; id < 6; ++id)
            source->put(id, FakeRecord(id), id);
        table.reload();
        // Gives every test a first row, so view(0) exists from the start.
        rows.addRow();
    }
    FakeRowView& view(uint32_t row) { return *static_cast<FakeRowView*>(rows.rowView(row)); }
    // Picks the column, the operator and types the operand, as a user would.
    void fill(uint32_t row, uint32_t column, const char* operand, bool withOperator = true)
    {
        // The order matters: columnChanged reads the column from the view and may swap the operand
        // control, which clears its text. The operand is therefore written last.
        view(row).column = column;
        rows.columnChanged(row);
        if (withOperator) {
            view(row).selectOperator(3);
            rows.operatorChanged(row);
        }
        view(row).editText = operand;
        rows.operandChanged(row);
    }
    std::vector<uint32_t> shown() { return shownIds(table); }
    CountingHost tableHost;
    TableModel table{true, &tableHost};
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<KeyColumnData> data{new KeyColumnData()};
    Reference<KeyFilterFactory> keys{new KeyFilterFactory()};
    Reference<KeyFilterFactory> named{new KeyFilterFactory()};
    Reference<KeyFilterFactory> device{new KeyFilterFactory()};
    const char* nameTexts[3] = {"one", "two", nullptr};
    // Built from nameTexts, so it must stay declared after it.
    Reference<IEnum> names{createEnum(nameTexts)};
    BarHost host;
    // Declared last because it refers to table and host: it is built after them and destroyed
    // before them.
    FilterRows rows{table, &host};
};

TEST(FilterRows, AnUnreadableMiddleRowIsRefusedAndTheOthersApply)
{
    Bar b;
    b.rows.addRow();
    b.rows.addRow();
    b.fill(0, 4, "1");
    b.fill(1, 4, "x1");
    b.fill(2, 4, "4");
    EXPECT_TRUE(b.host.buttonEnabled);
    EXPECT_EQ(b.shown(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5})); // typing applies nothing
    b.rows.applyFilters();
    // Operands 1 and 4 take out ids 1 and 4. Id 5 still shows because the unreadable "x1" gave no
    // filter, and it did not stop the row after it either.
    EXPECT_EQ(b.shown(), (std::vector<uint32_t>{0, 2, 3, 5}));
    EXPECT_EQ(b.view(1).marks[IFilterRowView::OPERAND], IFilterRowView::REFUSED);
    EXPECT_EQ(b.view(1).focused, 1);
    EXPECT_EQ(b.view(0).marks[IFilterRowView::OPERAND], IFilterRowView::PLAIN);
    // A refused row keeps the bar pending, so the button stays available for another try although
    // two filters are already active.
    EXPECT_TRUE(b.host.buttonEnabled);
    EXPECT_TRUE(b.rows.isPending());
    EXPECT_EQ(b.source->lastFilterCount, 2u);
    // Mended, the row applies and the button goes grey.
    b.view(1).editText = "5";
    b.rows.operandChanged(1);
    EXPECT_TRUE(b.rows.applyIfPending());
    EXPECT_EQ(b.shown(), (std::vector<uint32_t>{0, 2, 3}));
    EXPECT_FALSE(b.host.buttonEnabled);
    // The call before reported true because it applied something. With nothing left to apply it
    // returns false and leaves the table alone.
    EXPECT_FALSE(b.rows.applyIfPending());
}

TEST(FilterRows, ARowWithoutAnOperatorIsRefusedAtTheOperator)
{
    Bar b;
    b.fill(0, 4, "1", false);
    b.rows.applyFilters();
    EXPECT_EQ(b.view(0).marks[IFilterRowView::OPERATOR], IFilterRowView::REFUSED);
    // The operand was readable, but without an operator the row gives no filter, so all six
    // records stay.
    EXPECT_EQ(b.table.rowCount(), 6u);
}

TEST(FilterRows, OperandNamesSwapTheEditForTheValueBox)
{
    Bar b;
    b.view(0).editText = "left over";
    b.view(0).column = 5;
    b.rows.columnChanged(0);
    EXPECT_TRUE(b.view(0).namesShown);
    EXPECT_EQ(b.view(0).names, b.names.get());
    EXPECT_EQ(b.view(0).operatorReloads, 1);
    b.view(0).boxText = "two";
    b.view(0).column = 4;
    b.rows.columnChanged(0);
    EXPECT_FALSE(b.view(0).namesShown);
    // Both texts are gone: "left over" from before the swap and "two" from the value box. An
    // operand entered for one column must not carry over to another.
    EXPECT_EQ(b.view(0).editText, "");
    EXPECT_EQ(b.view(0).marks[IFilterRowView::COLUMN], IFilterRowView::CHANGED);
}

TEST(FilterRows, ColumnsFollowTheEmptyMessage)
{
    Bar b;
    vector<uint32_t> columns;
    b.rows.columnList(columns);
    // Column 6 is left out because it was added without a filter factory.
    EXPECT_EQ(std::vector<uint32_t>(columns.begin(), columns.end()), (std::vector<uint32_t>{4, 5, 7}));
    // The table reports the source's empty message on each event; the bar
    // offers device-filter columns only while there is one.
    b.table.attach();
    b.source->emptyMessage = "Too many entries";
    b.source->fire(1, 0);
    // Nothing here connects the table's host to the bar, so the test hands the state over itself.
    b.rows.setHardFiltersOnly(b.tableHost.emptyShown);
    columns.clear();
    b.rows.columnList(columns);
    EXPECT_EQ(std::vector<uint32_t>(columns.begin(), columns.end()), (std::vector<uint32_t>{7}));
    EXPECT_EQ(b.host.columnReloads, 1);
    b.rows.setHardFiltersOnly(true);
    // Setting the same state again must not reload the column list; the count moves only when the
    // state changes.
    EXPECT_EQ(b.host.columnReloads, 1);
    b.source->emptyMessage.clear();
    b.source->fire(1, 0);
    b.rows.setHardFiltersOnly(b.tableHost.emptyShown);
    columns.clear();
    b.rows.columnList(columns);
    EXPECT_EQ(columns.size(), 3u);
    b.table.detach();
}

TEST(FilterRows, AnEmptyApplyWithNoActiveFilterDoesNotReload)
{
    Bar b;
    // The reload in Bar's constructor may already have counted, so the test compares with a
    // starting value. The status count stands in for the number of reloads.
    int statuses = b.tableHost.statuses;
    b.rows.applyFilters();
    EXPECT_EQ(b.tableHost.statuses, statuses);
    b.fill(0, 4, "2");
    b.rows.applyFilters();
    EXPECT_EQ(b.tableHost.statuses, statuses + 1);
    // Emptied again: the active filter goes, so the table reloads once more.
    b.view(0).editText = "";
    b.rows.operandChanged(0);
    b.rows.applyFilters();
    EXPECT_EQ(b.tableHost.statuses, statuses + 2);
    EXPECT_EQ(b.table.rowCount(), 6u);
}

TEST(FilterRows, RemovingRowsMovesTheFocusAndKeepsOneRow)
{
    Bar b;
    b.rows.addRow();
    b.fill(1, 4, "3");
    // Filling the row enabled the button. Switching it off by hand proves that removeRow itself
    // enables it again.
    b.host.buttonEnabled = false;
    b.rows.removeRow(1);
    EXPECT_TRUE(b.host.buttonEnabled); // a row with an operand went
    EXPECT_EQ(b.view(0).focused, 1);
    b.rows.removeRow(0);
    // Two views were destroyed yet one row remains: removing the last row puts a fresh one in its
    // place, so the bar is never empty.
    EXPECT_EQ(b.rows.rowCount(), 1u);
    EXPECT_EQ(b.host.destroyed, 2);
}

TEST(FilterRows, SavedRowsComeBackAndRemovedRowsLeaveTheStore)
{
    // The settings store is shared by the whole process, so it is cleared before and after to keep
    // tests from seeing each other's entries.
    resetSettings();
    Bar b;
    b.rows.addRow();
    b.rows.addRow();
    b.fill(0, 4, "1");
    b.fill(1, 5, "");
    // Column 5 shows the value box, so the operand is read from boxText. It is set after fill
    // because changing the column cleared it.
    b.view(1).boxText = "two";
    b.fill(2, 7, "9");
    Reference<IMessage> settings(createMessage());
    // Each row becomes a sub-message in the store, and "filters" keeps just the ids in row order.
    b.rows.saveFilters(settings, 1);
    vector<uint32_t> ids;
    mbr_type_Array.fromBytes(&mbr_type_Array, &ids, *settings->get("filters"));
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_NE(getSettings(ids[2], nullptr, 0), nullptr);

    b.rows.removeRow(2);
    b.rows.saveFilters(settings, 1);
    EXPECT_EQ(getSettings(ids[2], nullptr, 0), nullptr); // gone with its row
    vector<uint32_t> kept;
    mbr_type_Array.fromBytes(&mbr_type_Array, &kept, *settings->get("filters"));
    // Rows that stay keep their ids on a second save, so entries are rewritten in place and do not
    // pile up.
    EXPECT_EQ(std::vector<uint32_t>(kept.begin(), kept.end()), (std::vector<uint32_t>{ids[0], ids[1]}));

    Bar other;
    EXPECT_TRUE(other.rows.restoreFilters(settings));
    // Bar starts with one row of its own; two rows here mean that the restored ones replace it.
    ASSERT_EQ(other.rows.rowCount(), 2u);
    EXPECT_EQ(other.view(0).column, 4u);
    EXPECT_EQ(other.view(0).op_, 3u);
    EXPECT_EQ(other.view(0).editText, "1");
    EXPECT_EQ(other.view(1).column, 5u);
    EXPECT_TRUE(other.view(1).namesShown);
    // The column has to be restored before the operand, since showing the names empties the box.
    EXPECT_EQ(other.view(1).boxText, "two");

    // An id whose sub-message is lost makes no row.
    removeSettings(ids[0]);
    Bar third;
    EXPECT_TRUE(third.rows.restoreFilters(settings));
    EXPECT_EQ(third.rows.rowCount(), 1u);
    EXPECT_EQ(third.view(0).column, 5u);
    Reference<IMessage> empty(createMessage());
    EXPECT_FALSE(third.rows.restoreFilters(empty));
    resetSettings();
}

} // namespace

// A table window saves and restores its layout with its filter rows: the
// restored rows show the filter bar and apply at once.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "kwt/persist/settings_message.h"
#include "kwt/table/filter_bar.h"
#include "kwt/table/itable.h"
#include "tests/support/fake_table_source.h"
#include "tests/support/gui_pump.h"
#include "tests/table/table_frame.h"

namespace {

// Carries a table's layout across two windows: one fixture widens a column and applies a filter
// row, saves both into a settings message and is destroyed, then a fresh fixture restores from
// that message. A third fixture restores from the same message after its column entry is removed.
// The message outlives the first window, so its contents alone link the two.
struct Shown {
    Shown()
    {
        table->setSource(source.get());
        for (const char* name : {"A", "B", "C"})
            table->addColumn(data.get(), name, 60, "", true, keys.get(), false);
        for (uint32_t id = 0; id < 10; ++id)
            source->put(id, FakeRecord(id), id);
        frame->add(table);
        frame->create(nullptr);
        frame->setVisible(true);
        pumpPending();
    }
    ~Shown() { frame->destroy(); }
    // The cast is unchecked, so it holds only while getChild(nullptr) yields the filter bar; the
    // test calls this after making the bar visible.
    FilterRows& rows() { return static_cast<FilterBar*>(table->getChild(nullptr))->filterRows(); }
    Reference<TableFrame> frame{new TableFrame(Rect(30, 30, 430, 330))};
    Reference<ITable> table{createTable(false)};
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<KeyColumnData> data{new KeyColumnData()};
    Reference<KeyFilterFactory> keys{new KeyFilterFactory()};
};

TEST(TableLayoutWindow, RestoredFilterRowsShowTheBarAndApply)
{
    Reference<IMessage> settings(createMessage());
    {
        Shown s;
        // Columns are created 60 wide, so 90 in the second window has to come from the saved
        // layout.
        s.table->model().column(5)->width = 90;
        s.table->setFilterBarVisible(true);
        IFilterRowView* row = s.rows().rowView(0);
        row->selectColumn(5);
        s.rows().columnChanged(0);
        row->selectOperator(3);
        row->setOperandText(string("3"));
        s.rows().applyFilters();
        EXPECT_EQ(s.table->model().rowCount(), 9u);
        s.table->saveLayout(settings, 0);
    }
    ASSERT_TRUE(settings->get("cols"));
    ASSERT_TRUE(settings->get("filters"));

    Shown back;
    // Hidden before the restore, so the later check shows that restoring turned it on.
    EXPECT_FALSE(back.table->isFilterBarVisible());
    back.table->restoreLayout(settings);
    pumpPending();
    EXPECT_TRUE(back.table->isFilterBarVisible());
    EXPECT_EQ(back.table->model().column(5)->width, 90u);
    EXPECT_EQ(back.table->model().rowCount(), 9u);
    EXPECT_EQ(back.source->lastFilterCount, 1u);

    // Without "cols" the filters are not read either.
    Shown untouched;
    settings->remove("cols");
    untouched.table->restoreLayout(settings);
    EXPECT_FALSE(untouched.table->isFilterBarVisible());
    EXPECT_EQ(untouched.table->model().rowCount(), 10u);
}

} // namespace

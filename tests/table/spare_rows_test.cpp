// The block a closed table leaves for the next one: which blocks are kept,
// which one wins when two are offered, when a table takes it, and that a
// table filling a kept block shows its own rows, not the closed table's.
#include <gtest/gtest.h>

#include "kwt/table/spare_rows.h"
#include "tests/support/fake_table_source.h"
#include "tests/table/table_test_host.h"

namespace {

const uint32_t LEAST_ROWS = SPARE_ROWS_LEAST_BYTES / sizeof(Row);
const uint32_t MOST_ROWS = SPARE_ROWS_MOST_BYTES / sizeof(Row);

vector<Row> emptyBlockOf(uint32_t rows)
{
    vector<Row> block;
    block.reserve(rows);
    return block;
}

TEST(SpareRows, KeepsOneBlockWithinItsBoundsAndTheLargerOfTwo)
{
    struct Case {
        const char* what;
        uint32_t first;  // rows of the block offered first (0: none)
        uint32_t second; // rows of the block offered next
        uint32_t kept;   // rows of the block kept at the end (0: none)
    };
    const Case cases[] = {
        {"too small", 0, LEAST_ROWS - 1, 0},
        {"the least", 0, LEAST_ROWS, LEAST_ROWS},
        {"the most", 0, MOST_ROWS, MOST_ROWS},
        {"too large", 0, MOST_ROWS + 1, 0},
        {"a larger one replaces", LEAST_ROWS, 2 * LEAST_ROWS, 2 * LEAST_ROWS},
        {"a smaller one does not", 2 * LEAST_ROWS, LEAST_ROWS, 2 * LEAST_ROWS},
        {"one too large leaves the kept one", LEAST_ROWS, MOST_ROWS + 1, LEAST_ROWS},
    };
    for (const Case& c : cases) {
        dropSpareRows();
        if (c.first) {
            vector<Row> first = emptyBlockOf(c.first);
            keepSpareRows(first);
        }
        vector<Row> second = emptyBlockOf(c.second);
        uint32_t offered = second.capacity();
        keepSpareRows(second);
        EXPECT_EQ(c.kept, spareRowsCapacity()) << c.what;
        // A kept block leaves its vector; one not kept stays with it.
        EXPECT_EQ(spareRowsCapacity() == offered ? 0u : offered, second.capacity()) << c.what;
    }
    // Rows that still hold a row are never taken from their table.
    dropSpareRows();
    vector<Row> full = emptyBlockOf(LEAST_ROWS);
    full.add(Row{nullptr, nullptr, 1, 0, 10, 0});
    keepSpareRows(full);
    EXPECT_EQ(0u, spareRowsCapacity());
    EXPECT_EQ(1u, full.size());
    dropSpareRows();
}

TEST(SpareRows, ATableTakesTheBlockOnlyWhenItHoldsItsRows)
{
    dropSpareRows();
    vector<Row> block = emptyBlockOf(LEAST_ROWS);
    keepSpareRows(block);
    const uint32_t kept = spareRowsCapacity();
    ASSERT_GE(kept, LEAST_ROWS);

    vector<Row> more;
    EXPECT_FALSE(takeSpareRows(more, kept + 1));
    EXPECT_EQ(kept, spareRowsCapacity()) << "a block too small stays kept";
    vector<Row> holding;
    holding.add(Row{nullptr, nullptr, 1, 0, 10, 0});
    EXPECT_FALSE(takeSpareRows(holding, 10));
    EXPECT_EQ(kept, spareRowsCapacity()) << "rows that hold a row take nothing";
    vector<Row> fits = emptyBlockOf(4); // its own small block goes
    EXPECT_TRUE(takeSpareRows(fits, kept));
    EXPECT_EQ(kept, fits.capacity());
    EXPECT_EQ(0u, fits.size());
    EXPECT_EQ(0u, spareRowsCapacity());
    vector<Row> after;
    EXPECT_FALSE(takeSpareRows(after, 1)) << "the block was given once";
}

// A closed table's rows, then a new table over another source in the same
// block: every row is the new source's, heights and total included.
TEST(SpareRows, ATableOpenedAfterALargerOneClosedFillsItsBlockWithItsOwnRows)
{
    dropSpareRows();
    const uint32_t line = 9;
    Reference<FakeTableSource> closedSource(new FakeTableSource());
    for (uint32_t id = 0; id < LEAST_ROWS + 500; ++id)
        closedSource->put(id, FakeRecord(id % 7), id);
    const Row* closedBlock = nullptr;
    {
        CountingHost host;
        TableModel closed(false, &host);
        closed.setSource(closedSource.get());
        closed.setLineHeight(line);
        closed.reload();
        ASSERT_EQ(LEAST_ROWS + 500, closed.rowCount());
        closedBlock = &closed.row(0);
        closed.detach();
    }
    ASSERT_GE(spareRowsCapacity(), LEAST_ROWS + 500);

    Reference<FakeTableSource> source(new FakeTableSource());
    for (uint32_t id = 0; id < LEAST_ROWS; ++id) {
        FakeRecord r(id % 5);
        if (id % 97 == 0)
            r.comment = "c";
        source->put(id, r, id % 3 == 0 ? 0 : id); // out of id order
    }
    CountingHost host;
    TableModel table(false, &host);
    table.setSource(source.get());
    table.setLineHeight(line);
    table.reload();
    EXPECT_EQ(closedBlock, &table.row(0)) << "the closed table's block is reused";
    EXPECT_EQ(0u, spareRowsCapacity());
    ASSERT_EQ(source->ids().size(), table.rowCount());
    uint64_t total = 0;
    for (uint32_t i = 0; i < table.rowCount(); ++i) {
        const uint32_t id = source->ids()[i];
        const FakeRecord* r = source->record(id);
        const uint32_t height = line * (r->comment.empty() ? 1 : 2);
        const Row& row = table.row(i);
        ASSERT_EQ(id, row.id) << "row " << i;
        ASSERT_EQ(static_cast<const void*>(r), row.object) << "row " << i;
        ASSERT_EQ(height, row.height) << "row " << i;
        ASSERT_EQ(i, table.findRow(id)) << "row " << i;
        total += height;
    }
    EXPECT_EQ(total, table.totalHeight());
    table.detach();
    dropSpareRows();
}

} // namespace

// The row id index against a plain search of the rows: random reloads,
// inserts, erases and reorderings, with ids that keep ascending and ids that
// break the order, so that the index moves between its ordered and hashed
// forms; after every step each id finds its row and absent ids find none.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "kwt/table/row_id_index.h"

namespace {

uint32_t plainFind(const vector<Row>& rows, uint32_t id)
{
    for (uint32_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == id)
            return i;
    }
    return RowIdIndex::NONE;
}

Row rowOf(uint32_t id)
{
    Row r = {nullptr, nullptr, id, RowIdIndex::NONE, 1, 0};
    return r;
}

void expectAgrees(RowIdIndex& index, const vector<Row>& rows, uint32_t maxId, const char* step)
{
    ASSERT_EQ(rows.size(), index.size()) << step;
    for (uint32_t id = 0; id <= maxId; ++id)
        ASSERT_EQ(plainFind(rows, id), index.find(rows, id)) << step << ": id " << id;
}

// A reload as the table does it: rows whose id repeats are dropped and the
// rest indexed again.
uint32_t reload(RowIdIndex& index, vector<Row>& rows)
{
    uint32_t repeated = index.rebuild(rows);
    if (repeated != 0) {
        vector<Row> kept;
        for (uint32_t i = 0; i < rows.size(); ++i) {
            if (rows[i].slot != RowIdIndex::NONE)
                kept.add(rows[i]);
        }
        rows = kept;
        EXPECT_EQ(0u, index.rebuild(rows));
    }
    return repeated;
}

TEST(RowIdIndex, FindsWhatAPlainSearchFindsThroughEveryChange)
{
    const uint32_t MAX_ID = 300;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        RowIdIndex index;
        vector<Row> rows;
        bool sawOrdered = false, sawHashed = false;
        for (uint32_t step = 0; step < 400; ++step) {
            const uint32_t what = random() % 16;
            if (what == 0) {
                // A reload: ids ascending with gaps, shuffled, or with repeats.
                rows.clear();
                const uint32_t n = random() % 120;
                const uint32_t shape = random() % 3;
                std::vector<uint32_t> ids;
                for (uint32_t i = 0; i < n; ++i)
                    ids.push_back(shape == 2 ? random() % (n + 1) : i * 2 + random() % 2 + 1);
                if (shape == 1)
                    std::shuffle(ids.begin(), ids.end(), random);
                std::vector<uint32_t> seen;
                uint32_t repeats = 0;
                for (uint32_t id : ids) {
                    if (std::find(seen.begin(), seen.end(), id) != seen.end())
                        ++repeats;
                    else
                        seen.push_back(id);
                    rows.add(rowOf(id));
                }
                if (shape == 0 && random() % 2)
                    index.rebuildAscending(rows); // as a reload that saw the ids ascend
                else
                    EXPECT_EQ(repeats, reload(index, rows));
                ASSERT_EQ(seen.size(), rows.size());
                for (uint32_t i = 0; i < seen.size(); ++i)
                    ASSERT_EQ(seen[i], rows[i].id) << "the first of repeated ids stays, in order";
                expectAgrees(index, rows, MAX_ID, "reload");
            } else if (what == 1 && rows.size() > 1) {
                // A sort: by id (ascending again) or any order.
                std::vector<Row> copy(rows.begin(), rows.end());
                if (random() % 2)
                    std::sort(copy.begin(), copy.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
                else
                    std::shuffle(copy.begin(), copy.end(), random);
                for (uint32_t i = 0; i < rows.size(); ++i)
                    rows[i] = copy[i];
                index.renumber(rows);
                expectAgrees(index, rows, MAX_ID, "renumber");
            } else if (what < 9) {
                // An insert: an id that fits the neighbours' order, any id,
                // or one that already has a row (refused, and taken out).
                const uint32_t at = random() % (rows.size() + 1);
                uint32_t id;
                const uint32_t kind = random() % 3;
                if (kind == 0 && !rows.empty())
                    id = rows[random() % rows.size()].id;
                else if (kind == 1) {
                    uint32_t low = at == 0 ? 0 : rows[at - 1].id + 1;
                    uint32_t high = at == rows.size() ? MAX_ID : rows[at].id;
                    id = low < high ? low + random() % (high - low) : random() % MAX_ID;
                } else
                    id = random() % MAX_ID;
                const bool fresh = plainFind(rows, id) == RowIdIndex::NONE;
                rows.insert(rows.begin() + at, rowOf(id));
                EXPECT_EQ(fresh, index.inserted(rows, at));
                if (!fresh)
                    rows.erase(rows.begin() + at);
                expectAgrees(index, rows, MAX_ID, "insert");
            } else if (!rows.empty()) {
                const uint32_t at = random() % rows.size();
                index.erasing(rows, at);
                rows.erase(rows.begin() + at);
                expectAgrees(index, rows, MAX_ID, "erase");
            }
            (index.isOrdered() ? sawOrdered : sawHashed) = true;
        }
        EXPECT_TRUE(sawOrdered);
        EXPECT_TRUE(sawHashed);
    }
}

} // namespace

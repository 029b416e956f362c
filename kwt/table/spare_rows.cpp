#include "kwt/table/spare_rows.h"

#include <atomic>

namespace {

// Tables live on the window thread; the exchange keeps two threads that
// close or open tables at once from sharing one block (one of them then
// frees or allocates instead).
std::atomic<vector<Row>*> spare{nullptr};

} // namespace

void keepSpareRows(vector<Row>& rows)
{
    if (!rows.empty())
        return;
    uint32_t bytes = rows.byteCapacity();
    if (bytes < SPARE_ROWS_LEAST_BYTES || bytes > SPARE_ROWS_MOST_BYTES)
        return;
    // The larger block serves more tables: a smaller one is not kept.
    if (spareRowsCapacity() >= rows.capacity())
        return;
    vector<Row>* mine = new vector<Row>();
    mine->swap(rows);
    delete spare.exchange(mine);
}

bool takeSpareRows(vector<Row>& rows, uint32_t count)
{
    if (!rows.empty())
        return false;
    vector<Row>* kept = spare.exchange(nullptr);
    if (!kept)
        return false;
    if (kept->capacity() < count) {
        delete spare.exchange(kept);
        return false;
    }
    // The rows' own block, if any, leaves with the holder.
    rows.swap(*kept);
    delete kept;
    return true;
}

uint32_t spareRowsCapacity()
{
    vector<Row>* kept = spare.load();
    return kept ? kept->capacity() : 0;
}

void dropSpareRows() { delete spare.exchange(nullptr); }

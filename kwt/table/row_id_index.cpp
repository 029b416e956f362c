#include "kwt/table/row_id_index.h"

#include <string.h>

namespace {

const uint32_t MAX_SHIFTS = 64;

uint32_t hashOf(uint32_t id, uint32_t mask) { return (id * 0x9E3779B1u) >> 7 & mask; }

// Strictly ascending ids: in order, and no id twice.
bool ascending(const Row* row, uint32_t count)
{
    for (uint32_t r = 1; r < count; ++r) {
        if (row[r - 1].id >= row[r].id)
            return false;
    }
    return true;
}

// The index of the id among rows whose ids ascend once the row at skip is
// left out (NONE: none is), or NONE when no such row holds it.
uint32_t search(const Row* row, uint32_t count, uint32_t id, uint32_t skip)
{
    uint32_t low = 0;
    uint32_t high = skip < count ? count - 1 : count;
    while (low < high) {
        uint32_t middle = low + (high - low) / 2;
        uint32_t at = middle < skip ? middle : middle + 1;
        if (row[at].id < id)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == (skip < count ? count - 1 : count))
        return RowIdIndex::NONE;
    uint32_t at = low < skip ? low : low + 1;
    return row[at].id == id ? at : RowIdIndex::NONE;
}

} // namespace

RowIdIndex::RowIdIndex() : used(0), erased(0), ordered(true) {}

uint32_t RowIdIndex::locate(uint32_t id) const
{
    uint32_t capacity = slots.size();
    if (capacity == 0)
        return NONE;
    uint32_t mask = capacity - 1;
    for (uint32_t i = hashOf(id, mask), n = 0; n < capacity; i = (i + 1) & mask, ++n) {
        const Slot& s = slots[i];
        if (s.state == 0)
            return NONE;
        if (s.state == 1 && s.id == id)
            return i;
    }
    return NONE;
}

uint32_t RowIdIndex::resolve(Slot& slot)
{
    uint32_t index = slot.index;
    for (uint32_t k = slot.epoch; k < shifts.size(); ++k) {
        const Shift& s = shifts[k];
        if (s.delta > 0 ? index >= s.position : index > s.position)
            index += s.delta;
    }
    slot.index = index;
    slot.epoch = shifts.size();
    return index;
}

uint32_t RowIdIndex::find(const vector<Row>& rows, uint32_t id)
{
    if (ordered)
        return search(rows.data(), rows.size(), id, NONE);
    uint32_t at = locate(id);
    return at == NONE ? NONE : resolve(slots[at]);
}

void RowIdIndex::renumber(vector<Row>& rows)
{
    shifts.clear();
    if (ascending(rows.data(), rows.size())) {
        ordered = true;
        return;
    }
    if (ordered) {
        // The rows hold no slots yet: each gets one.
        ordered = false;
        grow(rows, rows.size());
        return;
    }
    for (uint32_t i = 0; i < rows.size(); ++i) {
        Slot& s = slots[rows[i].slot];
        s.index = i;
        s.epoch = 0;
    }
}

uint32_t RowIdIndex::rebuild(vector<Row>& rows)
{
    if (ascending(rows.data(), rows.size())) {
        rebuildAscending(rows);
        return 0;
    }
    ordered = false;
    return grow(rows, rows.size());
}

// A reload in id order: nothing to write, and no id repeats.
void RowIdIndex::rebuildAscending(const vector<Row>& rows)
{
    ordered = true;
    shifts.clear();
    used = rows.size();
    erased = 0;
}

// Makes room for the needed ids and re-enters every row; a row whose id is
// already present gets slot NONE, and the caller drops it.
uint32_t RowIdIndex::grow(vector<Row>& rows, uint32_t needed)
{
    uint32_t capacity = 16;
    while (capacity < 2 * needed + 2)
        capacity *= 2;
    // A table reloaded at the same size keeps its block: no fresh pages.
    Slot empty = {0, 0, 0, 0};
    if (slots.size() == capacity) {
        // Every field of a free slot is zero.
        memset(slots.data(), 0, static_cast<size_t>(capacity) * sizeof(Slot));
    } else {
        slots = vector<Slot>(capacity, empty);
    }
    shifts.clear();
    used = 0;
    erased = 0;
    uint32_t mask = capacity - 1;
    uint32_t repeated = 0;
    Slot* table = slots.data();
    Row* row = rows.data();
    const uint32_t count = rows.size();
    for (uint32_t r = 0; r < count; ++r) {
        const uint32_t id = row[r].id;
        uint32_t i = hashOf(id, mask);
        while (table[i].state == 1 && table[i].id != id)
            i = (i + 1) & mask;
        if (table[i].state == 1) {
            row[r].slot = NONE;
            ++repeated;
            continue;
        }
        Slot s = {id, r, 0, 1};
        table[i] = s;
        row[r].slot = i;
    }
    used = count - repeated;
    return repeated;
}

bool RowIdIndex::inserted(vector<Row>& rows, uint32_t at)
{
    uint32_t id = rows[at].id;
    if (ordered) {
        if ((at == 0 || rows[at - 1].id < id) && (at + 1 >= rows.size() || id < rows[at + 1].id)) {
            ++used;
            return true;
        }
        if (search(rows.data(), rows.size(), id, at) != NONE)
            return false;
        // The row breaks the order: every row, the new one too, gets a slot.
        ordered = false;
        grow(rows, used + 1);
        return true;
    }
    if (locate(id) != NONE)
        return false;
    if (2 * (used + erased + 1) + 2 > slots.size()) {
        // Re-entering every row numbers them all; the new row is among them.
        grow(rows, used + 1);
        return true;
    }
    shift(rows, at, 1);
    uint32_t mask = slots.size() - 1;
    uint32_t i = hashOf(id, mask);
    while (slots[i].state == 1)
        i = (i + 1) & mask;
    if (slots[i].state == 2)
        --erased;
    Slot s = {id, at, shifts.size(), 1};
    slots[i] = s;
    rows[at].slot = i;
    ++used;
    return true;
}

void RowIdIndex::erasing(vector<Row>& rows, uint32_t at)
{
    if (ordered) {
        // Taking a row out keeps the rest ascending.
        --used;
        return;
    }
    uint32_t slot = rows[at].slot;
    slots[slot].state = 2;
    --used;
    ++erased;
    shift(rows, at, -1);
}

// Records that the rows from the index on moved by the delta; after too many
// records every row is numbered instead. The row at the index is the new one
// (+1) or the one going (-1) and is left out.
void RowIdIndex::shift(vector<Row>& rows, uint32_t at, int32_t delta)
{
    // The last row moves no other row: appends and erases at the end cost
    // nothing here, so a page-by-page load never renumbers.
    if (at + 1 == rows.size())
        return;
    if (shifts.size() < MAX_SHIFTS) {
        Shift s = {at, delta};
        shifts.add(s);
        return;
    }
    shifts.clear();
    for (uint32_t i = 0; i < rows.size(); ++i) {
        if (i == at)
            continue;
        Slot& s = slots[rows[i].slot];
        s.index = delta < 0 && i > at ? i - 1 : i;
        s.epoch = 0;
    }
}

#pragma once
// Finds a row's index from its id without looking at other rows. Two forms:
// - ordered: while the rows' ids ascend (a reload in id order, appends and
//   erases that keep it), the rows are their own index and a lookup is a
//   binary search; a reload then writes nothing beyond the rows themselves.
// - hashed: an open hash table from id to the index the row had when last
//   numbered, plus the inserts and erases since then. A lookup replays only
//   those shifts; after 64 of them every row is numbered again, so an insert
//   or erase costs a small share of a renumbering instead of one write per
//   following row.
// The index turns hashed when a row breaks the order, and ordered again when
// a rebuild or renumbering finds the ids ascending.
#include <stdint.h>

#include "foundation/vector.h"
#include "kwt/table/row.h"

class RowIdIndex {
public:
    enum : uint32_t { NONE = 0xFFFFFFFFu };

    RowIdIndex();

    // Indexes every row anew; answers how many rows repeat an earlier row's
    // id (those get slot NONE and must be dropped before anything else).
    uint32_t rebuild(vector<Row>& rows);
    // The same for rows whose ids the caller saw ascend strictly.
    void rebuildAscending(const vector<Row>& rows);
    // Numbers the indexed rows again after they were reordered.
    void renumber(vector<Row>& rows);
    // The row's current index, or NONE; rows are the indexed rows.
    uint32_t find(const vector<Row>& rows, uint32_t id);
    bool contains(const vector<Row>& rows, uint32_t id) { return find(rows, id) != NONE; }
    // The row at the index was just inserted; answers false (and indexes
    // nothing) when its id already has a row.
    bool inserted(vector<Row>& rows, uint32_t at);
    // The row at the index is about to be erased.
    void erasing(vector<Row>& rows, uint32_t at);
    uint32_t size() const { return used; }
    // Whether the rows serve as their own index (for tests).
    bool isOrdered() const { return ordered; }

private:
    struct Slot {
        uint32_t id;
        uint32_t index;
        uint32_t epoch;
        uint32_t state; // 0 free, 1 used, 2 erased
    };
    struct Shift {
        uint32_t position;
        int32_t delta;
    };

    uint32_t locate(uint32_t id) const;
    uint32_t resolve(Slot& slot);
    uint32_t grow(vector<Row>& rows, uint32_t needed);
    void shift(vector<Row>& rows, uint32_t at, int32_t delta);

    vector<Slot> slots;
    vector<Shift> shifts;
    uint32_t used;
    uint32_t erased;
    bool ordered;
};

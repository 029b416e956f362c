#pragma once
// The row block of the last large table that went, kept for the next table
// to fill. A large block is a fresh mapping of the address space, and every
// page of it costs a fault when first written; on a busy virtual machine
// faulting in the block of 100k rows took longer than writing the rows. A
// table opened after another closed (the way a session goes through its
// windows) writes into pages the closed one had already faulted in.
// One block is kept at most, and only blocks that the heap would map on
// their own and give back when freed; blocks above the cap are freed.
#include <stdint.h>

#include "foundation/vector.h"
#include "kwt/table/row.h"

enum : uint32_t {
    SPARE_ROWS_LEAST_BYTES = 256 * 1024,
    SPARE_ROWS_MOST_BYTES = 16 * 1024 * 1024,
};

// Keeps the block of the rows, which hold no row any more, when its size is
// within the bounds and the block kept before (freed now) was smaller; the
// rows are left with no block when it was kept.
void keepSpareRows(vector<Row>& rows);
// Gives the kept block to the rows, which hold no row, when it has room for
// the count; answers whether it did.
bool takeSpareRows(vector<Row>& rows, uint32_t count);
// The capacity in rows of the kept block (0: none).
uint32_t spareRowsCapacity();
// Frees the kept block.
void dropSpareRows();

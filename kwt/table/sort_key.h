#pragma once
// The chain of sort keys, head first: the head is the primary key. A key whose
// column belongs to another source compares the objects that source holds at
// the rows' indexes.
#include <stdint.h>

#include "foundation/base.h"
#include "kwt/table/column.h"
#include "kwt/table/table_data.h"

struct SortKey {
    Reference<Column> column;
    uint8_t ascending = 1;
    SortKey* next = nullptr;
    Reference<ITableData> primary;
    Reference<ITableData> columnSource;
};

// Puts a new key for the column in front of the chain and unlinks an older
// key of the same column, so that a chain names each column at most once.
SortKey* pushSortKey(SortKey* head, Column* column, ITableData* primary, ITableData* columnSource);
void deleteSortKeys(SortKey* head);

// The chain's order of two row objects; full ties keep the primary source's
// order whatever the directions.
bool rowLess(const SortKey* head, IObject* a, IObject* b);

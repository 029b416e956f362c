#pragma once
// Where a row dragged in strict ordering lands: the row that gets the focus
// and the id the move event names as the target.
#include <stdint.h>

#include "kwt/table/table_model.h"

struct RowDrop {
    uint32_t focus;    // the row index focused after the move
    uint32_t targetId; // the id of the row at the insertion index; NONE at the end
};

// insertAt: the row the dragged row goes before (the row count for the end).
RowDrop rowDropAt(TableModel& model, uint32_t insertAt, uint32_t draggedRow);

#pragma once
// The moves that put dragged rows before a drop target in an ordered map.
// The rows are walked from the last to the first, each moved before the
// one placed after it, so the block keeps its order; rows that already
// stand where they belong stay, and a block dropped inside itself, or rows
// whose objects went away during the drag, move nothing.
#include <stdint.h>

#include "foundation/vector.h"

static const uint32_t REORDER_END = 0xFFFFFFFFu; // a drop after the last row

struct ReorderStep {
    uint32_t id;
    uint32_t before; // REORDER_END: to the end
};

// dragged: the ids in table order; order: the map's ids in its order.
void planReorder(const vector<uint32_t>& dragged, uint32_t target, const vector<uint32_t>& order,
                 vector<ReorderStep>& steps);

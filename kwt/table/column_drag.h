#pragma once
// Arithmetic of dragging in the header: a column's new width while its edge
// is dragged, and where a moved column would be inserted.
#include <stdint.h>

#include "foundation/vector.h"

namespace column_drag {

enum : uint32_t { MIN_WIDTH = 6, RIGHT_GAP = 4, FIRST_MOVABLE = 4 };

// The scaled width after the edge moved by dx: at least 6 and at most up to
// 4 pixels before the body's right edge (that bound wins when it is below
// 6); a column starting near or past the right edge gets 0, never a
// negative width.
uint32_t resizedWidth(uint32_t scaledWidth, int32_t dx, int32_t bodyWidth, int32_t columnX);

// A visible column in display order: its index among all columns and its
// horizontal span in window pixels.
struct Span {
    uint32_t index;
    int32_t left;
    uint32_t width;
};

// The index the moving column goes before for pointer x (already clamped
// to the window): the column under x, or the one after it past its middle;
// 4 left of all columns, the column count right of all; never below 4.
uint32_t insertIndex(int32_t x, const vector<Span>& visible, uint32_t columnCount);

} // namespace column_drag

#pragma once
// The table's scrolling arithmetic, apart from any window: the row area's
// height in whole lines, the vertical and horizontal moves of each scroll
// kind with their clamps, the wheel's accumulated notches, the horizontal
// extent and detail mode's pairs per line. Content smaller than the view
// scrolls nowhere instead of underflowing.
#include <stdint.h>

#include "foundation/vector.h"

namespace table_geometry {

// The height of the row area rounded down to whole lines (never negative).
uint32_t viewHeight(int32_t bodyHeight, uint32_t headerHeight, uint32_t lineHeight);

// The largest position of content of the given size in a view.
uint64_t maxPosition(uint64_t content, uint64_t view);

// Vertical kinds: 0 line up, 1 line down, 2 page up, 3 page down, 4 and 5 to
// the thumb position (a whole number of lines from the current one), 6 top,
// 7 bottom; any other kind moves by the given pixels.
uint64_t verticalTarget(int kind, int64_t amount, uint64_t position, uint32_t lineHeight, uint32_t view,
                        uint64_t content);

// The position that shows a row whose top and span are given.
uint64_t showRowTarget(uint64_t rowTop, uint32_t rowSpan, uint64_t position, uint32_t view, uint64_t content);

// Wheel deltas add up across calls, in either direction; each scroll takes
// whole pixels and keeps what is left of a partial notch.
class Wheel {
public:
    Wheel() : accumulated(0) {}
    // The pixels to scroll by (negative: towards the top) for a delta.
    int32_t add(int32_t delta, uint32_t lineHeight);
    int32_t remainder() const { return accumulated; }

private:
    int32_t accumulated;
};

// Walks the widths of the visible columns that can scroll, from the right:
// once the running sum passes the body width it becomes that width plus the
// column's own, so that the last column can be brought to the left edge.
uint32_t horizontalExtent(const vector<uint32_t>& widths, uint32_t bodyWidth);

// Pairs of label and value per detail line; at least 1, also when the pair's
// columns have no width.
uint32_t detailPairs(uint32_t bodyWidth, uint32_t extent, uint32_t nameWidth, uint32_t valueWidth);

// Horizontal kinds over the widths of the visible columns: 0 column left,
// 1 column right, 2 page left, 3 page right, 4 and 5 to the given position,
// 6 to the start, 7 to the end. Answers the new position.
uint32_t horizontalTarget(int kind, uint32_t thumb, uint32_t position, const vector<uint32_t>& widths,
                          uint32_t bodyWidth, uint32_t extent);

} // namespace table_geometry

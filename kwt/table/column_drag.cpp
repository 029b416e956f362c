/*
 * Works out header drags in 64 bits, so extreme coordinates cannot overflow the sums.
 */
#include "kwt/table/column_drag.h"

namespace column_drag {

uint32_t resizedWidth(uint32_t scaledWidth, int32_t dx, int32_t bodyWidth, int32_t columnX)
{
    int64_t width = static_cast<int64_t>(scaledWidth) + dx;
    if (width < MIN_WIDTH)
        width = MIN_WIDTH;
    // Applied after the minimum so that it wins: body 100 and column at 93 leave 3, not 6.
    int64_t upper = static_cast<int64_t>(bodyWidth) - columnX - RIGHT_GAP;
    if (width > upper)
        width = upper;
    if (width < 0)
        width = 0;
    return static_cast<uint32_t>(width);
}

uint32_t insertIndex(int32_t x, const vector<Span>& visible, uint32_t columnCount)
{
    if (visible.empty() || x < visible[0].left)
        return FIRST_MOVABLE;
    uint32_t at = columnCount;
    for (uint32_t i = 0; i < visible.size(); ++i) {
        const Span& s = visible[i];
        int64_t right = static_cast<int64_t>(s.left) + s.width;
        if (x >= s.left && x < right) {
            // Doubling avoids rounding the middle: for a span from 100 to 151, x = 125 inserts
            // before and 126 after.
            at = static_cast<int64_t>(x) * 2 > static_cast<int64_t>(s.left) + right ? s.index + 1 : s.index;
            break;
        }
    }
    return at < FIRST_MOVABLE ? static_cast<uint32_t>(FIRST_MOVABLE) : at;
}

} // namespace column_drag

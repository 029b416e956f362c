/*
 * Converts between pixels and character positions of the shown text, and maps a selection there
 * onto the full text.
 */
#include "kwt/widget/static_selection.h"

namespace {

const uint32_t ellipsisLength = 3;

} // namespace

uint32_t staticHitPosition(const vector<int>& widths, int x0, int x, bool shortened)
{
    uint32_t position = 0;
    // A character counts once x reaches its right edge: widths 5 and 10 with x0 2 give 0 at x 6
    // and 1 at x 7.
    for (uint32_t i = 0; i < widths.size(); ++i)
        if ((int64_t)widths[i] + x0 <= x)
            position = i + 1;
    const uint32_t shownLength = widths.size();
    if (shortened && shownLength >= ellipsisLength && position >= shownLength - ellipsisLength)
        position = shownLength;
    return position;
}

int staticPositionOffset(const vector<int>& widths, uint32_t position)
{
    if (position == 0 || widths.empty())
        return 0;
    return widths[(position < widths.size() ? position : widths.size()) - 1];
}

StaticCopyRange staticCopyRange(uint32_t anchor, uint32_t caret, uint32_t shownLength, uint32_t fullLength)
{
    uint32_t start = anchor < caret ? anchor : caret;
    const uint32_t end = anchor < caret ? caret : anchor;
    if (start > fullLength)
        start = fullLength;
    // A selection reaching the shown end takes the hidden tail too: 2 to 8 of 8 shown, 20 in full,
    // copies 18.
    uint32_t count = end == shownLength ? fullLength - start : end - start;
    if (count > fullLength - start)
        count = fullLength - start;
    StaticCopyRange range = {start, count};
    return range;
}

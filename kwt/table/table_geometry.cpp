/*
 * Works out scroll positions, extents and line counts in pixels from the values passed in; just
 * Wheel keeps state from one call to the next. The scroll targets first form a wanted position in
 * signed 64-bit numbers, where a move above the top may go negative, and then clampTo brings it
 * into range. horizontalTarget clamps against an extent such as horizontalExtent gives, so both
 * need the same widths and body width.
 */
#include "kwt/table/table_geometry.h"

namespace table_geometry {

namespace {

// The sign is tested before the cast, since a negative number made unsigned would be huge and land
// at the bottom. With content 100 and view 30, 90 becomes 70 and -5 becomes 0.
uint64_t clampTo(int64_t wanted, uint64_t content, uint64_t view)
{
    if (wanted < 0)
        return 0;
    uint64_t limit = maxPosition(content, view);
    return static_cast<uint64_t>(wanted) > limit ? limit : static_cast<uint64_t>(wanted);
}

// C++ division rounds towards zero, so a quotient with a remainder and unlike signs is lowered by
// one: -20 by 15 gives -2, not -1. b must not be 0.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

uint32_t viewHeight(int32_t bodyHeight, uint32_t headerHeight, uint32_t lineHeight)
{
    int64_t rows = static_cast<int64_t>(bodyHeight) - headerHeight;
    if (rows <= 0 || lineHeight == 0)
        return 0;
    return static_cast<uint32_t>(rows / lineHeight * lineHeight);
}

uint64_t maxPosition(uint64_t content, uint64_t view) { return content > view ? content - view : 0; }

uint64_t verticalTarget(int kind, int64_t amount, uint64_t position, uint32_t lineHeight, uint32_t view,
                        uint64_t content)
{
    int64_t at = static_cast<int64_t>(position);
    int64_t wanted;
    switch (kind) {
    case 0: wanted = at - lineHeight; break;
    case 1: wanted = at + lineHeight; break;
    case 2: wanted = at - view; break;
    case 3: wanted = at + view; break;
    case 4:
    // The distance is floored to whole lines: at 30 with lines of 15, a thumb at 50 gives 45 and
    // one at 10 gives 0.
    case 5: wanted = lineHeight ? at + floorDiv(amount - at, lineHeight) * lineHeight : amount; break;
    case 6: wanted = 0; break;
    case 7: wanted = static_cast<int64_t>(maxPosition(content, view)); break;
    default: wanted = at + amount; break;
    }
    return clampTo(wanted, content, view);
}

uint64_t showRowTarget(uint64_t rowTop, uint32_t rowSpan, uint64_t position, uint32_t view, uint64_t content)
{
    if (rowTop < position)
        return clampTo(static_cast<int64_t>(rowTop), content, view);
    uint64_t bottom = rowTop + rowSpan;
    // A row ending exactly at the view's edge scrolls too, and the + 1 leaves a pixel below it:
    // bottom 105 in a view of 75 gives position 31.
    if (bottom >= position + view)
        return clampTo(static_cast<int64_t>(bottom) - view + 1, content, view);
    return position;
}

int32_t Wheel::add(int32_t delta, uint32_t lineHeight)
{
    // One notch (120) is about one line; lines taller than a notch scroll a
    // pixel per unit rather than dividing by zero.
    int32_t perPixel = lineHeight && lineHeight <= 120 ? static_cast<int32_t>(120 / lineHeight) : 1;
    int64_t sum = static_cast<int64_t>(accumulated) + delta;
    // Division towards zero leaves a remainder with the sum's own sign. With lines of 15 a pixel
    // takes 8 units: a delta of 20 answers -2 and keeps 4, and the next 20 answers -3 and keeps 0.
    int64_t n = sum / perPixel;
    accumulated = static_cast<int32_t>(sum - n * perPixel);
    return static_cast<int32_t>(-n);
}

uint32_t horizontalExtent(const vector<uint32_t>& widths, uint32_t bodyWidth)
{
    uint64_t sum = 0;
    bool passed = false;
    for (uint32_t i = widths.size(); i-- > 0;) {
        sum += widths[i];
        // Widths 50, 100, 80, 60 in a body of 150 pass it at the 100: the sum becomes 250, then
        // 300. The largest position is then 150, exactly where the 80 column starts.
        if (!passed && sum > bodyWidth) {
            passed = true;
            sum = static_cast<uint64_t>(bodyWidth) + widths[i];
        }
    }
    return sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(sum);
}

uint32_t detailPairs(uint32_t bodyWidth, uint32_t extent, uint32_t nameWidth, uint32_t valueWidth)
{
    uint64_t pair = static_cast<uint64_t>(nameWidth) + valueWidth;
    // Returning here also keeps the unsigned subtraction below from wrapping and the division from
    // meeting 0.
    if (bodyWidth <= extent || pair == 0)
        return 1;
    uint64_t pairs = (bodyWidth - extent) / pair + 1;
    return pairs > 0xFFFFu ? 0xFFFFu : static_cast<uint32_t>(pairs);
}

uint32_t horizontalTarget(int kind, uint32_t thumb, uint32_t position, const vector<uint32_t>& widths,
                          uint32_t bodyWidth, uint32_t extent)
{
    // c: the visible column under the left edge; hidden: how much of it lies
    // left of the view.
    uint32_t c = 0;
    uint64_t start = 0;
    // A column ending exactly at the position counts as passed. Widths 50, 100, 80 at position 70
    // give c = 1 and 20 hidden pixels.
    while (c < widths.size() && start + widths[c] <= position) {
        start += widths[c];
        ++c;
    }
    int64_t hidden = static_cast<int64_t>(position) - static_cast<int64_t>(start);
    int64_t width = c < widths.size() ? widths[c] : 0;
    int64_t w = bodyWidth;
    int64_t move = 0;
    switch (kind) {
    case 0:
        move = -hidden;
        // With less than 16 pixels hidden the step takes in the previous column as well, so a
        // click at a column's edge still moves.
        if (hidden < 16 && c > 0)
            move -= widths[c - 1];
        break;
    case 1:
        move = width - hidden;
        if (move < 16 && c + 1 < widths.size())
            move += widths[c + 1];
        break;
    case 2:
        move = -hidden;
        for (uint32_t i = c; i-- > 0;) {
            // The test on move lets the first column through even if it is wider than the body, so
            // a page from a column's edge makes progress.
            if (move < 0 && move - widths[i] < -w)
                break;
            move -= widths[i];
        }
        break;
    case 3:
        // Whole columns from the end of c, as long as they fit one body width.
        move = width - hidden;
        for (uint32_t i = c + 1; i < widths.size(); ++i) {
            if (move > 0 && move + widths[i] > w)
                break;
            move += widths[i];
        }
        break;
    case 4:
    case 5: move = static_cast<int64_t>(thumb) - position; break;
    case 6: move = -static_cast<int64_t>(position); break;
    case 7: move = static_cast<int64_t>(maxPosition(extent, bodyWidth)) - position; break;
    default: move = 0; break;
    }
    return static_cast<uint32_t>(clampTo(static_cast<int64_t>(position) + move, extent, bodyWidth));
}

} // namespace table_geometry

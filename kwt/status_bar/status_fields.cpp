/*
 * Holds the status bar's arithmetic apart from any window: dividing the width, finding the field
 * under a point, and sizing texts and the bar. Its results depend on the arguments alone.
 */
#include "kwt/status_bar/status_fields.h"

void layoutStatusFields(const vector<uint32_t>& weights, const Rect& area, vector<Rect>& out)
{
    out.clear();
    uint32_t count = weights.size();
    if (count == 0)
        return;
    out.reserve(count);
    // 64 bits: weights are the caller's and may be large enough for their
    // sum or a product with the room to pass 32 bits.
    uint64_t sum = 0;
    for (uint32_t w : weights)
        sum += w;
    // Weights that sum to 0 share the room evenly instead of dividing by it.
    bool even = sum == 0;
    if (even)
        sum = count;
    // For an area from 0 to 201 and weights 1, 1, 2 the room is 201 - 21 = 180. The first two
    // fields get 45 + 4 = 49 each, at 0 and 51; the last runs from 102 to 200.
    int64_t room = static_cast<int64_t>(area.width()) - (6 * static_cast<int64_t>(count) + 3);
    uint64_t share = room > 0 ? static_cast<uint64_t>(room) : 0;
    int x = area.left;
    for (uint32_t i = 0; i + 1 < count; ++i) {
        uint64_t weight = even ? 1 : weights[i];
        int width = static_cast<int>(weight * share / sum) + 4;
        out.add(Rect(x, area.top, x + width, area.bottom));
        x += width + 2;
    }
    int right = area.right - 1;
    // The last field takes what is left, rounding losses included, and shrinks to width 0 rather
    // than turning inside out.
    out.add(Rect(x, area.top, right > x ? right : x, area.bottom));
}

int hitTestStatusFields(const vector<Rect>& bounds, const Rect& client, Point point)
{
    // With top 0 and bottom 20, only y from 2 to 18 can hit.
    if (point.y <= client.top + 1 || point.y >= client.bottom - 1)
        return -1;
    for (uint32_t i = 0; i < bounds.size(); ++i)
        if (bounds[i].includes(point))
            return static_cast<int>(i);
    return -1;
}

int statusTextInset(int em01) { return em01 + 2; }

int statusTextWidth(const Rect& bounds, int em01)
{
    int width = bounds.width() - statusTextInset(em01) - 1;
    return width > 0 ? width : 0;
}

// In a field 50 wide, a text of 46 already counts as cut.
bool isStatusTextCut(int textWidth, const Rect& bounds) { return textWidth >= bounds.width() - 4; }

Point statusBarSize(uint32_t fieldCount, Point xText, int em01, int width)
{
    int asked = width < 0 ? 0 : width;
    if (fieldCount == 0)
        return Point(asked, 0);
    int m = 2 * em01 + 4;
    // With an X 8 wide, em01 2 and three fields, m is 8 and the bar needs 16 * 3 + 8 = 56.
    int barWidth = (xText.x + m) * static_cast<int>(fieldCount) + m;
    return Point(barWidth > asked ? barWidth : asked, xText.y + m);
}

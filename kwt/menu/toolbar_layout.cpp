/*
 * Computes the size a toolbar asks for and the rectangle of each button, from plain sizes alone.
 * Trailing buttons are placed first, because the room they leave decides which leading ones fit in
 * a vertical toolbar. Results are returned by slot index, so the caller has to keep its buttons in
 * the same order.
 */
#include "kwt/menu/toolbar_layout.h"

#include "kwt/panes/size_request.h"

namespace {

int larger(int a, int b) { return a < b ? b : a; }

int extent(const ToolbarSlot& s, bool heights) { return heights ? s.size.y : s.size.x; }

// The length of the visible buttons along one axis with a gap after each
// but the last (one gap short of nothing when none is visible). With limit,
// in a toolbar that has its "More..." button, a row of more than four
// buttons counts as its first three and the "More..." button.
int sumSizes(const vector<ToolbarSlot>& slots, int gap, bool heights, bool limit)
{
    if (slots.size() == 0)
        return 0;
    const ToolbarSlot* more = nullptr;
    for (const ToolbarSlot& s : slots)
        if (s.more)
            more = &s;
    uint32_t n = slots.size();
    if (more)
        --n;
    else
        limit = false;
    // With six buttons besides "More...", all 20 high, and a gap of 2, this gives -2 + 3 * 22 =
    // 64, and "More..." raises it to 86.
    if (limit && n > 4)
        n = 3;
    int sum = -gap;
    uint32_t counted = 0;
    for (uint32_t i = 0; i < slots.size() && counted < n; ++i) {
        if (slots[i].more)
            continue;
        ++counted;
        if (slots[i].visible)
            sum += extent(slots[i], heights) + gap;
    }
    // True only when the count was cut above; with four buttons or fewer, "More..." takes no room.
    if (limit && n != slots.size() - 1)
        sum += extent(*more, heights) + gap;
    return sum;
}

} // namespace

Point toolbarComputeSize(const vector<ToolbarSlot>& slots, const ToolbarParams& p, int width, int height)
{
    int maxWidth = 0;
    int maxHeight = 0;
    for (const ToolbarSlot& s : slots) {
        maxWidth = larger(maxWidth, s.size.x);
        maxHeight = larger(maxHeight, s.size.y);
    }
    const Insets& in = p.insets;
    if (!p.vertical) {
        int w = sumSizes(slots, p.gap, false, false) + in.left + in.right;
        return Point(larger(w, width), larger(maxHeight, 8) + in.top + in.bottom);
    }
    int w = width == -1 ? static_cast<int>(SIZE_NO_LIMIT) : larger(width, maxWidth + in.left + in.right);
    int h;
    if (height == -1) {
        h = sumSizes(slots, p.gap, true, false) + in.top + in.bottom;
        // With no button visible the sum is -gap, so small insets could leave a negative height
        // other than -1.
        if (h < 0)
            h = -1;
    } else {
        // The limited sum is enough as a minimum, since buttons beyond it can move into the
        // "More..." menu.
        h = larger(height, sumSizes(slots, p.gap, true, true) + in.top + in.bottom);
    }
    return Point(w, h);
}

bool toolbarLayout(const vector<ToolbarSlot>& slots, const ToolbarParams& p, const Rect& client, bool showMore,
                   vector<ToolbarPlacement>& out)
{
    out.clear();
    for (uint32_t i = 0; i < slots.size(); ++i)
        out.add(ToolbarPlacement{false, false, Rect(0, 0, 0, 0)});
    Rect r = client;
    r.narrow(p.insets);
    int right = r.right;
    int bottom = r.bottom;
    // Keeps both loops within the slots if the count is too large.
    uint32_t leading = p.leadingCount < slots.size() ? p.leadingCount : slots.size();
    // Runs backwards, so the last trailing button lands at the far end and each one moves the edge
    // for the next.
    for (uint32_t i = slots.size(); i > leading; --i) {
        const ToolbarSlot& s = slots[i - 1];
        if (s.more && !showMore) {
            // Placed with the empty rectangle from above: hidden, and taking no room from the
            // others.
            out[i - 1].placed = true;
            continue;
        }
        if (!s.visible)
            continue;
        Point size = p.vertical ? Point(r.width(), s.size.y) : Point(s.size.x, r.height());
        out[i - 1] = ToolbarPlacement{true, true, Rect(Point(right - size.x, bottom - size.y), size)};
        if (p.vertical)
            bottom -= size.y + p.gap;
        else
            right -= size.x + p.gap;
    }
    int x = r.left;
    int y = r.top;
    bool overflow = false;
    for (uint32_t i = 0; i < leading; ++i) {
        const ToolbarSlot& s = slots[i];
        if (!s.visible)
            continue;
        Point size = p.vertical ? Point(r.width(), s.size.y) : Point(s.size.x, r.height());
        // A horizontal row has no overflow; its buttons simply run on to the right.
        if (!p.vertical) {
            out[i] = ToolbarPlacement{true, true, Rect(Point(x, y), size)};
            x += size.x + p.gap;
            continue;
        }
        // After the first button that does not fit, all later visible ones are left out too, even
        // smaller ones, which keeps the order intact. From y = 2 with heights of 20, a gap of 2
        // and bottom at 60, two buttons fit and the third would end at 66.
        if (overflow || y + size.y > bottom) {
            out[i].placed = true;
            overflow = true;
            continue;
        }
        out[i] = ToolbarPlacement{true, true, Rect(Point(x, y), size)};
        y += size.y + p.gap;
    }
    return overflow;
}

/*
 * Measures and places visible items in one row, left to right, without keeping state between
 * calls. Placing first takes each item's minimum width, then deals the spare width out. A
 * left-aligned row offers it to each item in turn, while otherwise the last item has first claim
 * and what it leaves moves the row to the right. Vertically, items share a baseline or are
 * centred.
 */
#include "kwt/panes/flow_layout.h"

#include "foundation/stream.h"
#include "foundation/vector.h"
#include "kwt/panes/size_request.h"

namespace {

// Height is the largest part above the baseline plus the largest part below. Items 20 high with
// baseline 15 and 30 high with baseline 10 need 15 + 20 = 35. Without baseline alignment the
// ascent stays 0 and the tallest item decides.
Point rowSize(LayoutItems& items, const FlowParams& p, int childWidth, int height)
{
    int width = 0;
    int ascent = 0;
    int descent = 0;
    unsigned int n = items.count();
    for (unsigned int i = 0; i < n; ++i) {
        if (!items.isVisible(i))
            continue;
        Point s = items.computeSize(i, childWidth, height);
        width += s.x + p.gap;
        int a = p.baselineAligned ? items.getBaseline(i, s.y) : 0;
        ascent = largerOf(ascent, a);
        descent = largerOf(descent, s.y - a);
    }
    int h = ascent + descent;
    if (n > 0) {
        // The loop adds a gap after each visible item, so one is taken back here.
        width += p.insets.left + p.insets.right - p.gap;
        h += p.insets.top + p.insets.bottom;
    }
    return Point(smallerOf(width, SIZE_NO_LIMIT), atLeastZero(h));
}

} // namespace

Point flowComputeSize(LayoutItems& items, const FlowParams& p, int width, int height)
{
    Point size = rowSize(items, p, inRange(width) ? 0 : width, height);
    // Offered more than the minimum, the row takes what it can use. With a minimum of 100 and a
    // most of 180, an offer of 150 gives 150 and an offer of 300 gives 180.
    if (inRange(width) && width > size.x) {
        Point most = rowSize(items, p, SIZE_NO_LIMIT, height);
        size.x = smallerOf(width, most.x);
    }
    return size;
}

int flowBaseline(LayoutItems& items, const FlowParams& p, int height)
{
    if (!p.baselineAligned)
        return height;
    int best = 0;
    for (unsigned int i = 0; i < items.count(); ++i)
        if (items.isVisible(i))
            best = largerOf(best, items.getBaseline(i, height));
    return best;
}

void flowLayout(LayoutItems& items, const FlowParams& p, const Rect& area)
{
    unsigned int n = items.count();
    if (n == 0)
        return;
    vector<Point> mins(n, Point());
    int used = 0;
    int visible = 0;
    unsigned int last = n;
    for (unsigned int i = 0; i < n; ++i) {
        if (!items.isVisible(i))
            continue;
        mins[i] = items.computeSize(i, 0, 0);
        used += mins[i].x + (visible ? p.gap : 0);
        ++visible;
        last = i;
    }
    int innerHeight = area.height() - p.insets.top - p.insets.bottom;
    int x = area.left + p.insets.left;
    int spare = area.width() - used - p.insets.left - p.insets.right;
    int offer = atLeastZero(spare);
    bool lastTook = false;
    int lastOffer = 0;
    // The last item is asked early how much of the spare width it takes. If it takes 20 of 50, the
    // row starts 30 further right and ends at the right inset. The others are then offered nothing
    // beyond their minimum.
    if (!p.leftAligned && spare >= 1 && last < n) {
        int w2 = items.computeSize(last, mins[last].x + offer, innerHeight).x;
        lastOffer = w2 - mins[last].x;
        x += offer - lastOffer;
        offer = 0;
        lastTook = true;
    }
    int baselineTop = area.top + p.insets.top + flowBaseline(items, p, innerHeight);
    for (unsigned int i = 0; i < n; ++i) {
        if (!items.isVisible(i))
            continue;
        if (lastTook && i == last)
            offer = lastOffer;
        int allowed = mins[i].x + atLeastZero(offer);
        Point size = items.computeSize(i, allowed, innerHeight);
        if (size.x > allowed) {
            // A child that overreaches would push its right-hand neighbours out
            // of the pane; it gets what it was offered and the row stays whole.
            logStream << "WARNING: flow pane child " << i << " took width " << size.x << " of " << allowed << endl;
            size.x = allowed;
        }
        // What this item did not use passes to the next one: of 50 spare, an item growing by 30
        // leaves 20. The cap above keeps the offer from going negative on the way.
        offer -= size.x - mins[i].x;
        int y =
            p.baselineAligned ? baselineTop - items.getBaseline(i, size.y) : area.top + (area.height() - size.y) / 2;
        items.setBounds(i, Rect(Point(x, y), size));
        x += size.x + p.gap;
    }
}

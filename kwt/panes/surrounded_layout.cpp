/*
 * Computes the size, baseline and placement of up to four items around a centre; a negative index
 * marks an empty place, which costs neither room nor gap. Measuring adds up the sides and bands
 * first, because the centre is offered only what they leave. Placement cuts each item off the
 * remaining rectangle, so its order settles the corners: bands are offered the full width, sides
 * the height between the bands, and the centre what is left.
 */
#include "kwt/panes/surrounded_layout.h"

#include "kwt/panes/size_request.h"

Point surroundedComputeSize(LayoutItems& items, const SurroundedParams& p, Point frame, int width, int height)
{
    Point side(0, 0);
    int sides[2] = {p.left, p.right};
    for (int i : sides) {
        if (i < 0)
            continue;
        Point s = items.computeSize(static_cast<unsigned int>(i), 0, -1);
        // Each occupied side brings its own gap: widths 50 and 30 with hgap 4 need 88. Heights are
        // not added, since the sides stand next to each other.
        side = Point(atLeastZero(side.x + p.hgap + s.x), largerOf(s.y, side.y));
    }
    Point band(0, 0);
    int bands[2] = {p.top, p.bottom};
    for (int i : bands) {
        if (i < 0)
            continue;
        Point s = items.computeSize(static_cast<unsigned int>(i), -1, 0);
        band = Point(largerOf(s.x, band.x), atLeastZero(band.y + s.y + p.vgap));
    }
    Point c(0, 0);
    if (p.center >= 0) {
        // Only real space is reduced; the requests 0, -1 and 16384 reach the centre unchanged. An
        // offer of 300 with frame 8, sides 88 and insets 5 + 5 leaves 194, and an offer that is
        // used up becomes 0, the request for the minimum.
        int cw = inRange(width) ? atLeastZero(width - frame.x - side.x - p.insets.right - p.insets.left) : width;
        int ch = inRange(height) ? atLeastZero(height - frame.y - band.y - p.insets.bottom - p.insets.top) : height;
        c = items.computeSize(static_cast<unsigned int>(p.center), cw, ch);
    }
    Point middle(atLeastZero(c.x) + side.x, largerOf(c.y, side.y));
    return Point(largerOf(middle.x, band.x) + p.insets.left + p.insets.right,
                 atLeastZero(middle.y) + band.y + p.insets.top + p.insets.bottom);
}

int surroundedBaseline(LayoutItems& items, const SurroundedParams& p, int height)
{
    // The topmost occupied place in the middle column gives the baseline; the sides are not
    // consulted.
    int first = p.top >= 0 ? p.top : p.center >= 0 ? p.center : p.bottom;
    if (first < 0)
        return p.insets.top;
    return p.insets.top + items.getBaseline(static_cast<unsigned int>(first), height);
}

void surroundedLayout(LayoutItems& items, const SurroundedParams& p, const Rect& area)
{
    Rect r = area;
    r.narrow(p.insets);
    if (p.top >= 0) {
        unsigned int i = static_cast<unsigned int>(p.top);
        Point most = items.computeSize(i, SIZE_NO_LIMIT, SIZE_NO_LIMIT);
        Point least = items.computeSize(i, 0, 0);
        // A band gets its least height and the full width, or its least width if that is larger;
        // the maximum is applied last and so wins over both.
        Point size = Point(largerOf(r.width(), least.x), atLeastZero(least.y)).min(most);
        items.setBounds(i, Rect(Point(r.left, r.top), size));
        r.top += size.y + p.vgap;
    }
    if (p.bottom >= 0) {
        unsigned int i = static_cast<unsigned int>(p.bottom);
        Point most = items.computeSize(i, SIZE_NO_LIMIT, SIZE_NO_LIMIT);
        Point least = items.computeSize(i, 0, 0);
        Point size = Point(largerOf(r.width(), least.x), atLeastZero(least.y)).min(most);
        // Placed upwards from the lower edge, so the size has to be known before the position.
        items.setBounds(i, Rect(Point(r.left, r.bottom - size.y), size));
        r.bottom -= size.y + p.vgap;
    }
    // The bands have already been cut from r, so its height here is what lies between them.
    if (p.left >= 0) {
        unsigned int i = static_cast<unsigned int>(p.left);
        Point most = items.computeSize(i, SIZE_NO_LIMIT, SIZE_NO_LIMIT);
        Point least = items.computeSize(i, 0, 0);
        Point size = Point(atLeastZero(least.x), largerOf(r.height(), least.y)).min(most);
        items.setBounds(i, Rect(Point(r.left, r.top), size));
        r.left += size.x + p.hgap;
    }
    if (p.right >= 0) {
        unsigned int i = static_cast<unsigned int>(p.right);
        Point most = items.computeSize(i, SIZE_NO_LIMIT, SIZE_NO_LIMIT);
        Point least = items.computeSize(i, 0, 0);
        Point size = Point(atLeastZero(least.x), largerOf(r.height(), least.y)).min(most);
        items.setBounds(i, Rect(Point(r.right - size.x, r.top), size));
        r.right -= size.x + p.hgap;
    }
    if (p.center >= 0) {
        unsigned int i = static_cast<unsigned int>(p.center);
        Point most = items.computeSize(i, SIZE_NO_LIMIT, SIZE_NO_LIMIT);
        // A centre that reaches its maximum stays at the top left of the remaining space.
        items.setBounds(i, Rect(Point(r.left, r.top), r.size().min(most)));
    }
}

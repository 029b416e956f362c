/*
 * Decides from the pointer's position which edges of a frame a drag would resize, with narrower
 * bands around the caption and wider ones near the corners.
 */
#include "kwt/mdi/resize_zone.h"

namespace {

int edge(int v, int low, int high, int width)
{
    if (low <= v && v < low + width)
        return -1;
    if (high - width <= v && v < high)
        return 1;
    return 0;
}

} // namespace

Point resizeZone(const Rect& client, const Rect& caption, const Rect& closeButton, const Point& p,
                 const ResizeZoneWidths& widths, bool maximized)
{
    if (maximized)
        return Point(0, 0);
    int hx = widths.narrow;
    int hy = widths.wide;
    if (caption.includes(p)) {
        hy = widths.narrow;
        if (!closeButton.includes(p))
            hx = widths.wide;
    }
    int dx = edge(p.x, client.left, client.right, hx);
    int dy = edge(p.y, client.top, client.bottom, hy);
    if (dx == 0 && dy == 0)
        return Point(0, 0);
    // Near a corner an edge resizes both ways.
    if (dx == 0)
        dx = edge(p.x, client.left, client.right, widths.corner);
    // With a height of 100, wide 10, corner 20 and narrow 7, the point (15, 97) first gives (0, 1)
    // and then (-1, 1).
    if (dy == 0)
        dy = edge(p.y, client.top, client.bottom, widths.corner);
    return Point(dx, dy);
}

/*
 * Works in a fixed order: push the rectangle to the area's top-left edges, grow it to the minimum,
 * then deal with what sticks out at the right and bottom.
 */
#include "kwt/window/fit_rect.h"

void fitWindowInTheRect(Rect& r, const Point& minimum, const Rect& area)
{
    if (r.left < area.left) {
        r.right += area.left - r.left;
        r.left = area.left;
    }
    if (r.top < area.top) {
        r.bottom += area.top - r.top;
        r.top = area.top;
    }
    if (r.right - r.left < minimum.x)
        r.right = r.left + minimum.x;
    if (r.bottom - r.top < minimum.y)
        r.bottom = r.top + minimum.y;
    if (r.right > area.right) {
        // Shifting would cross the left edge. In an area from 0 to 100, 10 to 130 becomes 0 to
        // 100, while 50 to 120 has room and shifts to 30 to 100.
        if (r.left - area.left < r.right - area.right) {
            int width = area.right - area.left;
            r.left = area.left;
            r.right = area.left + (width > minimum.x ? width : minimum.x);
        } else {
            int shift = r.right - area.right;
            r.left -= shift;
            r.right -= shift;
        }
    }
    if (r.bottom > area.bottom) {
        if (r.top - area.top >= r.bottom - area.bottom) {
            int shift = r.bottom - area.bottom;
            r.top -= shift;
            r.bottom -= shift;
        } else {
            int height = area.bottom - area.top;
            r.top = area.top;
            r.bottom = area.top + (height > minimum.y ? height : minimum.y);
        }
    }
}

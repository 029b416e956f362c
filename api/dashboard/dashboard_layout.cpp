/*
 * Computes the strip's geometry from plain sizes and rectangles. Lists run from right to left, so
 * index 0 is the rightmost applet. dropPosition picks a gap between entries, and dropLineX turns
 * that gap into the x to draw at.
 */
#include "api/dashboard/dashboard_layout.h"

vector<AppletPlace> layoutApplets(const Rect& client, const vector<Point>& preferred)
{
    vector<AppletPlace> places;
    int32_t right = client.right - DASHBOARD_RIGHT_INSET;
    for (uint32_t i = 0; i < preferred.size(); ++i) {
        const Point size = preferred[i];
        const int32_t left = right - size.x;
        AppletPlace place;
        place.visible = left >= client.left;
        if (place.visible) {
            const int32_t top = client.top + (client.height() - size.y) / 2;
            place.bounds = Rect(left, top, left + size.x, top + size.y);
            right = left - DASHBOARD_GAP;
        }
        places.add(place);
    }
    return places;
}

int32_t dashboardHeight(int32_t given, const vector<Point>& preferred)
{
    int32_t tallest = preferred.empty() ? 16 : 0;
    for (const Point& p : preferred)
        if (p.y > tallest)
            tallest = p.y;
    return tallest > given ? tallest : given;
}

// With applet 0 at 100 to 140 and applet 1 at 56 to 96, x 60 gives 2, x 80 gives 1, x 98 in the
// gap gives 1, and x 130 gives 0.
uint32_t dropPosition(int32_t x, const vector<Rect>& bounds)
{
    uint32_t position = DASHBOARD_NONE;
    for (uint32_t i = bounds.size(); i-- > 0;) {
        const Rect& b = bounds[i];
        if (x < b.left + b.width() / 2)
            return i + 1;
        position = i;
        if (x < b.right)
            break;
    }
    return position;
}

int32_t dropLineX(uint32_t position, const vector<Rect>& bounds, int32_t rightEdge)
{
    if (position == 0 || position > bounds.size())
        return rightEdge - DASHBOARD_RIGHT_INSET;
    return bounds[position - 1].left - 3;
}

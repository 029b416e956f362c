/*
 * Works out a managed window's rectangle in three stages, each changing the result of the one
 * before: a starting rectangle, a fit into the client area, then steps away from the corners
 * already taken.
 */
#include "kwt/winmgr/window_placement.h"

#include "kwt/window/fit_rect.h"

namespace {

bool taken(const vector<Point>& corners, const Point& p)
{
    for (const Point& c : corners)
        if (c == p)
            return true;
    return false;
}

} // namespace

Rect placeManagedWindow(const Rect& stored, const Point& preferred, const Point& minimum, const Rect& client,
                        const vector<Point>& corners, unsigned int maxSteps, int step)
{
    Rect r = stored;
    if (r.width() == 0 && r.height() == 0) {
        const int left = (client.width() - preferred.x) / 2;
        const int top = (client.height() - preferred.y) / 2;
        r = Rect(Point(left > 0 ? left : 0, top > 0 ? top : 0), preferred);
    }
    fitWindowInTheRect(r, minimum, client);
    // The step limit ends the search even with corners still taken, so the result may then share
    // one.
    for (unsigned int i = 0; i < maxSteps && taken(corners, r.origin()); ++i) {
        r.moveBy(step, step);
        if (r.right > client.right)
            r.moveTo(Point(0, r.top));
        if (r.bottom > client.bottom)
            r.moveTo(Point(r.left, 0));
    }
    return r;
}

#pragma once
// The window-free arithmetic of the dashboard strip: where the applets
// stand (side by side from the right edge, what does not fit hidden), where
// a dragged applet would drop, and how an entry moves to a drop position.
#include <stdint.h>

#include "foundation/geometry.h"
#include "foundation/vector.h"

const uint32_t DASHBOARD_NONE = 0xFFFFFFFFu;
// Pixels kept free at the strip's left and right edges, and between
// applets.
const int32_t DASHBOARD_LEFT_INSET = 2;
const int32_t DASHBOARD_RIGHT_INSET = 4;
const int32_t DASHBOARD_GAP = 4;

struct AppletPlace {
    Rect bounds; // empty when hidden
    bool visible;
};

// The places of the shown applets, in list order (the first stands at the
// right edge), each of its preferred size (x: width, y: height), vertically
// centred in the client area; an applet whose left edge would pass the
// area's left edge is hidden and the next ones are still tried.
vector<AppletPlace> layoutApplets(const Rect& client, const vector<Point>& preferred);

// The strip's preferred height: the given one, or the tallest applet's
// when larger (16 with no applet).
int32_t dashboardHeight(int32_t given, const vector<Point>& preferred);

// The drop position for the pointer's x among the shown applets' bounds
// (list order, right to left): scanned from the leftmost, the position
// before an applet whose middle the pointer is left of; at or right of an
// applet's right edge the scan goes on to its right neighbour.
uint32_t dropPosition(int32_t x, const vector<Rect>& bounds);

// The x of the drop line for a position: left of the applet at position
// - 1, or at the right edge for position 0.
int32_t dropLineX(uint32_t position, const vector<Rect>& bounds, int32_t rightEdge);

// Moves entry `from` so that it stands at drop position `to` (a position
// counts entries before the move); answers its new index.
template <class T> uint32_t moveEntry(vector<T>& entries, uint32_t from, uint32_t to)
{
    if (from >= entries.size() || to > entries.size())
        return from;
    T moving = entries[from];
    entries.insert(entries.begin() + to, moving);
    // An insert before the old place shifts it by one.
    const uint32_t old = to <= from ? from + 1 : from;
    entries.erase(entries.begin() + old);
    return to <= from ? to : to - 1;
}

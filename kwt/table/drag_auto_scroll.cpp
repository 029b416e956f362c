/*
 * Turns repeated calls at an unmoved point into growing scroll steps.
 */
#include "kwt/table/drag_auto_scroll.h"

#include "kwt/table/elapsed_ticks.h"

int32_t DragAutoScroll::over(const Point& point, Zone zone, uint32_t now)
{
    if (!tracking || point.x != last.x || point.y != last.y) {
        tracking = true;
        last = point;
        since = now;
        steps = 0;
        return 0;
    }
    if (zone == OUTSIDE || elapsedTicks(now, since) < INTERVAL)
        return 0;
    since = now;
    // Successive steps are 1, 1, 2, 2, 4, 4, 4, 4, then 8 pixels each.
    int32_t pixels = steps >= 8 ? 8 : steps >= 4 ? 4 : steps >= 2 ? 2 : 1;
    ++steps;
    return zone * pixels;
}

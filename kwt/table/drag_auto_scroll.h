#pragma once
// Scrolling while something is dragged over the table and held still near
// its top or bottom edge: every 300 ms, by 1 pixel, then 2 after two steps,
// 4 after four and 8 after eight. A new point restarts the timing.
#include <stdint.h>

#include "foundation/geometry.h"

class DragAutoScroll {
public:
    enum : uint32_t { INTERVAL = 300 };
    enum Zone { OUTSIDE = 0, UP = -1, DOWN = 1 };

    // The pixels to scroll by at tick now (negative: up), for a drag-over at
    // point that lies in zone (OUTSIDE also when the view cannot go there).
    int32_t over(const Point& point, Zone zone, uint32_t now);
    // The drag left or ended.
    void reset() { tracking = false; }

private:
    Point last;
    bool tracking = false;
    uint32_t since = 0;
    uint32_t steps = 0;
};

#pragma once
// Whether the pointer left the system's drag distance around a press: a
// press that wanders less stays a press (a click), one that goes further
// begins a drag.
#include <stdint.h>

#include "foundation/geometry.h"

inline bool pastDragDistance(const Point& point, const Point& press, const Point& distance)
{
    int64_t dx = static_cast<int64_t>(point.x) - press.x;
    int64_t dy = static_cast<int64_t>(point.y) - press.y;
    return dx > distance.x || -dx > distance.x || dy > distance.y || -dy > distance.y;
}

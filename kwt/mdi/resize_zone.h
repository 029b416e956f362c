#pragma once
// Which edges of a child frame a point resizes: (dx, dy), each -1 (left or
// top), +1 (right or bottom) or 0.
#include "foundation/geometry.h"

struct ResizeZoneWidths {
    int narrow; // em x 0.4
    int wide;   // em x 0.6
    int corner; // em x 1.2
};

Point resizeZone(const Rect& client, const Rect& caption, const Rect& closeButton, const Point& p,
                 const ResizeZoneWidths& widths, bool maximized);

#pragma once
// The arithmetic of a graph window's picture, apart from the drawing.
#include <stdint.h>

#include "foundation/geometry.h"

// The top of a bar of value v in a window h pixels high, whose full height
// (h - 2 pixels, none below 3) stands for maximum. A value above the maximum
// is drawn at full height; the answer stays inside [0, h - 2].
int32_t graphBarTop(int32_t h, uint64_t value, uint64_t maximum);

// Where the readout's boxes go for a crosshair at (x, y) in a w x h window.
// The value box sits right of the graph's right edge and below the line,
// moving left of the vertical line and above the horizontal one when it
// would cross them or the bottom; the time box sits left of the vertical
// line at the top, moving right of it at the left edge and to the bottom
// when it would cover the crosshair's line.
Rect graphValueBox(const Point& crosshair, const Point& box, int32_t w, int32_t h);
Rect graphTimeBox(const Point& crosshair, const Point& box, int32_t h);

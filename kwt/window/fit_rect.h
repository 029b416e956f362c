#pragma once
// Moves and grows a rectangle so that it lies inside an area and keeps a
// minimum size; when the area is too small the top-left edge wins.
#include "foundation/geometry.h"

void fitWindowInTheRect(Rect& r, const Point& minimum, const Rect& area);

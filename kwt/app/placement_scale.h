#pragma once
// Converts a rectangle between DPIs (stored placements are in 96-DPI pixels),
// each coordinate truncated toward zero.
#include "foundation/geometry.h"

Rect scalePlacement(const Rect& r, unsigned int fromDpi, unsigned int toDpi);

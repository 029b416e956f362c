#pragma once
// Between the toolkit's rectangles and the system's RECT.
#include <windows.h>

#include "foundation/geometry.h"

inline RECT toRECT(const Rect& r)
{
    RECT out = {r.left, r.top, r.right, r.bottom};
    return out;
}

inline Rect fromRECT(RECT const& r) { return Rect(r.left, r.top, r.right, r.bottom); }

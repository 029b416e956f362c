#pragma once
// The one-pixel sunken frame of the static box and the number bar: a
// highlight along the right and bottom edges, a shadow outline inside it.
#include "foundation/geometry.h"

class IDC;

void drawSunkenFrame(IDC* dc, const Rect& r);

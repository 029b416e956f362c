#pragma once
// Dragging data out of a window through OLE.
#include "foundation/base.h"
#include "foundation/geometry.h"

class ICopyHooks;

// Runs the drag until the button is released; true when a target took the
// data. The point is where the drag started, in the source's client
// coordinates, for the drag image.
bool doDragging(IBase* source, ICopyHooks* hooks, const Point& point);

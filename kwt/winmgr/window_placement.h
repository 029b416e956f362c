#pragma once
// Where the window manager puts a window it opens: at its kind's stored
// place, else centred at its preferred size; then inside the client area at
// least its minimum size; then stepped right and down by the caption height
// while a window of the same type already has that top-left corner,
// restarting at the left or top edge when the step passes the area.
#include "foundation/geometry.h"
#include "foundation/vector.h"

// stored: the saved rectangle, or an empty one (width and height 0);
// client: the area, in the coordinates of the windows' corners; corners:
// the top-left corners of open windows of the same type; at most
// maxSteps steps are taken.
Rect placeManagedWindow(const Rect& stored, const Point& preferred, const Point& minimum, const Rect& client,
                        const vector<Point>& corners, unsigned int maxSteps, int step);

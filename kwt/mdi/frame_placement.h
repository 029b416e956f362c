#pragma once
// Where child frames go inside the workspace: restored frames are cut to the
// area and pulled back so that their caption stays reachable; maximized ones
// cover the area with their border outside it; dragging keeps them in reach.
#include "foundation/geometry.h"

Rect placeRestoredFrame(Rect r, const Rect& area, int captionHeight, int rightReach);
Rect maximizedFrameArea(const Rect& area);
// The move a caption drag may make: never above the top, at least 44 pixels
// visible at the left and 16 at the right, the caption above the bottom.
Point clampFrameMove(const Rect& bounds, Point delta, Point workspaceSize, int captionHeight);
// The size a workspace asks for.
Point workspaceSize(int width, int height);

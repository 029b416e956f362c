/*
 * Pure arithmetic on rectangles and sizes that limits where child frames may go and how small a
 * workspace may be.
 */
#include "kwt/mdi/frame_placement.h"

namespace {
int smaller(int a, int b) { return a < b ? a : b; }
int larger(int a, int b) { return a < b ? b : a; }
} // namespace

Rect placeRestoredFrame(Rect r, const Rect& area, int captionHeight, int rightReach)
{
    r.right = r.left + smaller(r.width(), area.width());
    r.bottom = r.top + smaller(r.height(), area.height());
    r.top = smaller(r.top, area.bottom - captionHeight);
    r.left = smaller(r.left, area.right - rightReach);
    return r;
}

Rect maximizedFrameArea(const Rect& area)
{
    Rect r = area;
    r.extend(Insets(2, 4, 3, 4));
    return r;
}

Point clampFrameMove(const Rect& b, Point delta, Point space, int captionHeight)
{
    int dy = larger(delta.y, -b.top);
    dy = smaller(dy, space.y - (b.top + captionHeight));
    // With right 100 and delta.x -80, 44 - 100 gives -56, so the right edge stops at 44.
    int dx = larger(delta.x, 44 - b.right);
    dx = smaller(dx, space.x - b.left - 16);
    return Point(dx, dy);
}

Point workspaceSize(int width, int height)
{
    // -1 picks the default, 600 by 450; 0 is raised to 300 by 160.
    return Point(larger(width == -1 ? 600 : width, 300), larger(height == -1 ? 450 : height, 160));
}

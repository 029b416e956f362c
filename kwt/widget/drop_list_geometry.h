#pragma once
// The arithmetic of a combo box's drop-down list: its size, where it opens
// (below the box, or above when it would pass the bottom of the work area),
// and how far it may scroll.
#include <stdint.h>

#include "foundation/geometry.h"

// At most this many rows show before the list scrolls.
static const uint32_t DROP_LIST_ROWS = 20;

// The list's size for count rows of itemHeight, a border, the box's width
// and the room the screen leaves; the scroll bar's width is added.
Point dropListSize(uint32_t count, int itemHeight, int border, int width, int maxHeight, int scrollBarWidth);

// Screen rectangle of the list for the box's screen rectangle and the work
// area; listSize(maxHeight) answers the list's size for a maximum height.
struct DropListPlacement {
    Point topLeft;
    int maxHeight;
};
DropListPlacement dropListRoom(const Rect& box, const Rect& workArea);
Rect placeDropList(const Rect& box, const Rect& workArea, const Point& size);

// Rows that fit in a height (at least 0).
int visibleRows(int height, int itemHeight);
// A scroll by n rows limited to the rows there are: first is the first row
// shown, visible the rows that fit.
int limitScroll(int n, int count, int visible, int first);
// The first row to show so that row is visible: it becomes the first row
// when above the view and the last row when below it.
int firstRowShowing(int row, int first, int visible);

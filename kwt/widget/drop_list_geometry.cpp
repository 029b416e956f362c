/*
 * Computes the list's size, place and scroll limits from plain numbers, without touching a window.
 */
#include "kwt/widget/drop_list_geometry.h"

Point dropListSize(uint32_t count, int itemHeight, int border, int width, int maxHeight, int scrollBarWidth)
{
    // One empty row's height is kept even for an empty enumeration.
    uint32_t rows = count < 1 ? 1 : (count > DROP_LIST_ROWS ? DROP_LIST_ROWS : count);
    // With 25 values, rows of 16 and a border of 4 this is 20 * 16 + 4 = 324.
    int height = static_cast<int>(rows) * itemHeight + border;
    if (height > maxHeight)
        height = maxHeight;
    return Point((width > border ? width : border) + scrollBarWidth, height);
}

DropListPlacement dropListRoom(const Rect& box, const Rect& workArea)
{
    DropListPlacement p;
    p.topLeft = Point(box.left - 1, box.bottom - 2);
    int below = workArea.bottom - p.topLeft.y;
    int above = box.top - workArea.top;
    p.maxHeight = below > above ? below : above;
    return p;
}

Rect placeDropList(const Rect& box, const Rect& workArea, const Point& size)
{
    Point at = dropListRoom(box, workArea).topLeft;
    // For a box from 500 to 520 and a work area ending at 600, a height of 324 would reach 842, so
    // the list opens above, at 176.
    if (at.y + size.y > workArea.bottom)
        at = Point(box.left, box.top - size.y);
    return Rect(at, size);
}

int visibleRows(int height, int itemHeight)
{
    if (itemHeight <= 0 || height <= 0)
        return 0;
    return height / itemHeight;
}

int limitScroll(int n, int count, int visible, int first)
{
    // Negative when all rows fit; the second limit then brings n back, so it must come last.
    int room = count - visible - first;
    if (n > room)
        n = room;
    if (n < -first)
        n = -first;
    return n;
}

int firstRowShowing(int row, int first, int visible)
{
    if (row < first)
        return row;
    // Row 22 with 20 visible gives 3, showing rows 3 to 22.
    if (visible > 0 && row >= first + visible)
        return row - visible + 1;
    return first;
}

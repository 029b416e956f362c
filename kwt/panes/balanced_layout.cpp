/*
 * Sizes and places three children so that the middle one stays centred. The middle child is
 * measured first, and the width it leaves is halved between the sides.
 */
#include "kwt/panes/balanced_layout.h"

#include "kwt/panes/size_request.h"

namespace {
enum { LEFT = 0, MIDDLE = 1, RIGHT = 2 };
}

Point balancedComputeSize(LayoutItems& items, int gap, int width, int height)
{
    unsigned int n = items.count();
    // With a middle child there are two gaps, without one a single gap between the sides.
    Point mid = n > MIDDLE ? items.computeSize(MIDDLE, 0, 0) + Point(2 * gap, 0) : Point(gap, 0);
    int side = inRange(width) ? atLeastZero((width - mid.x) / 2) : width;
    Point s = n > LEFT ? items.computeSize(LEFT, side, height) : Point(0, 0);
    if (n > RIGHT)
        s = s.max(items.computeSize(RIGHT, side, height));
    // The wider side counts twice to keep the middle centred: sides of 30 and 50, a middle of 20
    // and a gap of 5 ask for 2 * 50 + 30 = 130.
    return Point(smallerOf(SIZE_NO_LIMIT, 2 * s.x + mid.x), largerOf(mid.y, s.y));
}

int balancedBaseline(LayoutItems& items, int height)
{
    int best = 0;
    for (unsigned int i = 0; i < items.count(); ++i)
        if (items.isVisible(i))
            best = largerOf(best, items.getBaseline(i, height));
    return best;
}

void balancedLayout(LayoutItems& items, int gap, const Rect& area)
{
    unsigned int n = items.count();
    if (n == 0)
        return;
    Point m = n > MIDDLE ? items.computeSize(MIDDLE, 0, 0) : Point(0, 0);
    int free = area.width() - m.x - 2 * gap;
    int h = area.height();
    // The left half takes the odd unit: 101 free gives 51 and 50.
    Point s = items.computeSize(LEFT, (free + 1) / 2, h);
    items.setBounds(LEFT, Rect(Point(area.left, area.top + (h - s.y) / 2), s));
    if (n > RIGHT) {
        s = items.computeSize(RIGHT, free / 2, h);
        items.setBounds(RIGHT, Rect(Point(area.left + area.width() - free / 2, area.top + (h - s.y) / 2), s));
    }
    if (n > MIDDLE)
        items.setBounds(MIDDLE, Rect(Point(area.left + (free + 1) / 2 + gap, area.top + (h - m.y) / 2), m));
}

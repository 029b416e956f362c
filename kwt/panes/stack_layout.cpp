/*
 * Works out the size of a column of children and then places them, using only what the children
 * answer to size requests. Measuring offers each child the height its predecessors left. Placing
 * first reserves every child's least height and then deals out the spare height from the top down,
 * so earlier children are served first and the last one is offered the remainder.
 */
#include "kwt/panes/stack_layout.h"

#include "foundation/vector.h"
#include "kwt/panes/size_request.h"

Point stackComputeSize(LayoutItems& items, int gap, const Insets& insets, int width, int height)
{
    int w = width == -1 ? -1 : atLeastZero(width - insets.left - insets.right);
    int h = height == -1 ? -1 : atLeastZero(height - insets.top - insets.bottom);
    int used = 0;
    int widest = 0;
    for (unsigned int i = 0; i < items.count(); ++i) {
        int ch = h == -1 ? -1 : atLeastZero(h - used);
        Point s = items.computeSize(i, w, ch);
        widest = largerOf(widest, s.x);
        used += s.y + gap;
    }
    return Point(insets.left + insets.right + widest, insets.top + insets.bottom + used - gap);
}

void stackLayout(LayoutItems& items, int gap, const Insets& insets, const Rect& area)
{
    Rect r = area;
    r.narrow(insets);
    unsigned int n = items.count();
    vector<Point> preferred(n, Point());
    // Starting at minus one gap makes n children count n - 1 gaps.
    int used = -gap;
    for (unsigned int i = 0; i < n; ++i) {
        preferred[i] = items.computeSize(i, r.width(), 0).min(r.size());
        used += preferred[i].y + gap;
    }
    int spare = atLeastZero(r.height() - used);
    int y = r.top;
    for (unsigned int i = 0; i < n; ++i) {
        Point size = preferred[i];
        Point most(r.width(), preferred[i].y + spare);
        // With height 100, gap 10 and least heights 20 and 30, 40 is spare: a first child that
        // prefers 35 takes 15 of it, and the last is offered 30 + 25 = 55.
        if (spare > 0) {
            if (i + 1 < n)
                size = items.computeSize(i, r.width(), -1).min(most);
            else
                size = items.computeSize(i, r.width(), preferred[i].y + spare);
        }
        size = size.min(most);
        items.setBounds(i, Rect(Point(r.left, y), size));
        spare -= size.y - preferred[i].y;
        y += size.y + gap;
    }
}

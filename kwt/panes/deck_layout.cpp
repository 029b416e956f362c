/*
 * Measures a deck as the largest extent of its visible children in each direction, and lays it out
 * by giving the current child the whole area.
 */
#include "kwt/panes/deck_layout.h"

#include "kwt/panes/size_request.h"

Point deckComputeSize(LayoutItems& items, int width, int height)
{
    Point size(0, 0);
    for (unsigned int i = 0; i < items.count(); ++i)
        if (items.isVisible(i))
            size = size.max(items.computeSize(i, width, height));
    return size;
}

int deckBaseline(LayoutItems& items, int height)
{
    int best = 0;
    for (unsigned int i = 0; i < items.count(); ++i)
        if (items.isVisible(i))
            best = largerOf(best, items.getBaseline(i, height));
    return best;
}

void deckLayout(LayoutItems& items, int current, const Rect& area)
{
    unsigned int n = items.count();
    // With -1 or an index past the end nothing is placed, and the loop below hides every child.
    if (current >= 0 && static_cast<unsigned int>(current) < n)
        items.setBounds(static_cast<unsigned int>(current), area);
    for (unsigned int i = 0; i < n; ++i)
        items.setVisible(i, static_cast<int>(i) == current);
}

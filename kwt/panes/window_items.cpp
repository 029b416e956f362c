/*
 * Collects a pane's children in getChild order, where null asks for the first and each child leads
 * to the next.
 */
#include "kwt/panes/window_items.h"

void WindowItems::addChildrenOf(IWindow* pane)
{
    for (IWindow* child = pane->getChild(nullptr); child; child = pane->getChild(child))
        windows.add(child);
}

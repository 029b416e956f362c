#pragma once
// A middle child centred between a left and a right child (the first three
// children, in that order).
#include "foundation/geometry.h"
#include "kwt/panes/layout_items.h"

Point balancedComputeSize(LayoutItems& items, int gap, int width, int height);
int balancedBaseline(LayoutItems& items, int height);
void balancedLayout(LayoutItems& items, int gap, const Rect& area);

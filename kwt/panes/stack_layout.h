#pragma once
// A column of children, top to bottom; every child takes part, shown or not.
#include "foundation/geometry.h"
#include "kwt/panes/layout_items.h"

Point stackComputeSize(LayoutItems& items, int gap, const Insets& insets, int width, int height);
void stackLayout(LayoutItems& items, int gap, const Insets& insets, const Rect& area);

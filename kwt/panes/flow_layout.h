#pragma once
// A single row of children, left to right.
#include "foundation/geometry.h"
#include "kwt/panes/layout_items.h"

struct FlowParams {
    int gap;
    bool leftAligned;
    bool baselineAligned;
    Insets insets;
};

Point flowComputeSize(LayoutItems& items, FlowParams const& p, int width, int height);
int flowBaseline(LayoutItems& items, FlowParams const& p, int height);
void flowLayout(LayoutItems& items, FlowParams const& p, Rect const& area);

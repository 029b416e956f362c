/*
 * Measures and places a single row of items; the three functions share nothing but the FlowParams
 * and the items passed in.
 */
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

Point flowComputeSize(LayoutItems& items, const FlowParams& p, int width, int height);
int flowBaseline(LayoutItems& items, const FlowParams& p, int height);
void flowLayout(LayoutItems& items, const FlowParams& p, const Rect& area);

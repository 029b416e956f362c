#pragma once
// A border layout: top and bottom bands, left and right sides, a centre.
#include "foundation/geometry.h"
#include "kwt/panes/layout_items.h"

struct SurroundedParams {
    // Item indices of the places; -1 for an empty place.
    int top;
    int bottom;
    int left;
    int right;
    int center;
    Insets insets;
    int hgap;
    int vgap;
};

// The client size the pane needs; frame is what the window's frame adds.
Point surroundedComputeSize(LayoutItems& items, const SurroundedParams& p, Point frame, int width, int height);
int surroundedBaseline(LayoutItems& items, const SurroundedParams& p, int height);
void surroundedLayout(LayoutItems& items, const SurroundedParams& p, const Rect& area);

#pragma once
// Children in rows of a fixed number of cells, filled left to right, top to
// bottom.
#include "foundation/geometry.h"
#include "kwt/panes/layout_items.h"

struct GridParams {
    int hgap;
    int vgap;
    bool compact;
    unsigned int columns;
};

Point gridComputeSize(LayoutItems& items, const GridParams& p, int width, int height);
int gridBaseline(LayoutItems& items, const GridParams& p, int height);
void gridLayout(LayoutItems& items, const GridParams& p, const Rect& area);

#pragma once
// One row of a table whose columns line up across several rows.
#include "foundation/geometry.h"
#include "foundation/vector.h"
#include "kwt/panes/layout_items.h"

struct GridRowParams {
    int gap;
    bool ownWidths;
    const vector<unsigned int>* columnWidths;
};

Point gridRowComputeSize(LayoutItems& items, const GridRowParams& p, int width, int height);
void gridRowLayout(LayoutItems& items, const GridRowParams& p, const Rect& area);

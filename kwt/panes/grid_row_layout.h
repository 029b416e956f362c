#pragma once
// One row of a table whose columns line up across several rows.
#include "foundation/geometry.h"
#include "foundation/vector.h"
#include "kwt/panes/layout_items.h"

struct GridRowParams {
    int gap;
    bool ownWidths;
    vector<unsigned int> const* columnWidths;
};

Point gridRowComputeSize(LayoutItems& items, GridRowParams const& p, int width, int height);
void gridRowLayout(LayoutItems& items, GridRowParams const& p, Rect const& area);

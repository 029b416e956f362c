#pragma once
// One shown child at a time, over the whole area.
#include "foundation/geometry.h"
#include "kwt/panes/layout_items.h"

Point deckComputeSize(LayoutItems& items, int width, int height);
int deckBaseline(LayoutItems& items, int height);
void deckLayout(LayoutItems& items, int current, const Rect& area);

#pragma once
// The toolbar's arithmetic without windows: its buttons seen as sizes, in
// order (leading ones first, then trailing ones, the "More..." button of a
// vertical toolbar among the trailing), and where each of them goes.
#include <stdint.h>

#include "foundation/geometry.h"
#include "foundation/vector.h"

struct ToolbarSlot {
    Point size; // the button's own width and height
    bool visible;
    bool more; // the "More..." button
};

struct ToolbarParams {
    bool vertical;
    Insets insets;
    int gap;
    uint32_t leadingCount;
};

// What the layout does to one button: keep its bounds (an invisible one),
// or place it; a placed button whose rectangle is empty is hidden (left out
// by an overflow, or the "More..." button while everything fits).
struct ToolbarPlacement {
    bool placed;
    bool shown;
    Rect bounds;
};

// The size the toolbar asks for; width or height -1 is "no limit".
Point toolbarComputeSize(const vector<ToolbarSlot>& slots, const ToolbarParams& p, int width, int height);
// Trailing buttons from the far end, leading ones from the near end of the
// client area; in a vertical toolbar leading buttons that do not fit above
// the trailing ones are hidden, and the answer says that some were.
bool toolbarLayout(const vector<ToolbarSlot>& slots, const ToolbarParams& p, const Rect& client, bool showMore,
                   vector<ToolbarPlacement>& out);

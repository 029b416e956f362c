#pragma once
// The arithmetic of a status bar's row of fields: widths shared out by
// weight, what a point hits, when a text is cut and the bar's size.
#include <stdint.h>

#include "foundation/geometry.h"
#include "foundation/vector.h"

// One rectangle per weight, side by side with gaps of 2 inside the area;
// the last field takes what is left up to the area's right edge - 1.
void layoutStatusFields(const vector<uint32_t>& weights, const Rect& area, vector<Rect>& out);

// The field under the point, or -1; the bar's top and bottom rows are on no
// field.
int hitTestStatusFields(const vector<Rect>& bounds, const Rect& client, Point point);

// The inset of a field's text from its top-left corner; em01 is
// getEMSize(0.1).
int statusTextInset(int em01);

// The width a field's text is drawn in (never below 0).
int statusTextWidth(const Rect& bounds, int em01);

// A text this wide is cut in the field, so the whole text is offered as a
// tooltip.
bool isStatusTextCut(int textWidth, const Rect& bounds);

// The bar's size for a width request: "X" sized fields with their frames;
// a request of -1 counts as 0.
Point statusBarSize(uint32_t fieldCount, Point xText, int em01, int width);

#pragma once
// The header strip above the first row of a category: the category's name
// in bold between etched rules, on the window colour.
#include "foundation/geometry.h"
#include "foundation/string.h"

class IDC;

// Draws the strip into its rectangle; lineHeight is the table's line height
// (a taller strip puts its rule and text lower by the difference).
void paintCategoryStrip(IDC* dc, const Rect& strip, uint32_t lineHeight, const string& name);

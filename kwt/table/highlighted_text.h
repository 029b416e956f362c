#pragma once
// A cell's text as the table draws it: right-aligned when it fits (unless
// asked for the left), cut with an ellipsis when it does not, and the first
// match of the find text underlaid a shade darker than the background.
#include <stdint.h>

#include "foundation/color.h"
#include "foundation/geometry.h"
#include "foundation/string.h"

class IDC;

// The find text is lower case; the match is looked up in the lower-cased
// text. Answers the cell width when right-aligned, else the drawn width
// (0 for an empty text).
uint32_t drawHighlightedText(IDC* dc, const string& text, const Rect& cell, const Color& background,
                             const string& findText, bool leftAligned);

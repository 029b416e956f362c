#pragma once
// Selection arithmetic of the static box. Positions count characters of the
// text as shown, which may end in a three-character ellipsis; the shown
// length then stands for the end of the full text. Every answer stays
// within the texts and the measured widths, whatever the positions held.
#include <stdint.h>

#include "foundation/vector.h"

// The position under x. widths: cumulative widths of the shown text's
// characters; x0: where the first character starts.
uint32_t staticHitPosition(const vector<int>& widths, int x0, int x, bool shortened);

// The pixel offset of a position: the cumulative width before it.
int staticPositionOffset(const vector<int>& widths, uint32_t position);

struct StaticCopyRange {
    uint32_t start;
    uint32_t count;
};

// What a copy takes from the full text for a selection between anchor and caret.
StaticCopyRange staticCopyRange(uint32_t anchor, uint32_t caret, uint32_t shownLength, uint32_t fullLength);

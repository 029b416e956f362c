#pragma once
// The number bar's arithmetic over values from the device: which colour
// band a value falls in, how tall its column is and which label names it.
// Counts of colours and labels may be short of the thresholds and the
// maximum may be 0 or negative: every answer stays in range.
#include <stdint.h>

#include "foundation/vector.h"

enum : uint32_t { NUMBER_BAR_GAP = 0xFFFFFFFF, NUMBER_BAR_MAX_VALUES = 100 };

// The first threshold the sum lies below (signed comparison), or the
// number of thresholds when it reaches them all.
uint32_t numberBarBand(int32_t sum, const vector<uint32_t>& thresholds);
// The brush of a band: its own, or the last one there is.
uint32_t numberBarBrush(uint32_t band, uint32_t brushes);
// The column's height in pixels for a height of the whole bar, at least 1.
int numberBarColumn(int32_t sum, int32_t maximum, int height);

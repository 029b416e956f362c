#pragma once
// The choice of a card window's "Band" row: the entries of the band list
// as they were when the window was built. It keeps a copy, so that a
// later window of the same card, which builds the card's list again,
// changes nothing under an open one.
#include "plugins/host_older/quenlib_older.h"
#include "plugins/wavor2/band_list.h"

WAVOR2_BEGIN

// The entries before the one without a name (count 0).
IEnum* createBandEnum(const vector<BandEntry>& bands);

WAVOR2_END

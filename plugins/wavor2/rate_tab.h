#pragma once
// The small per-rate tables an object window takes like a row: a framed
// pane with the caption around a table of RateRows, the "Signal
// Strengths" of a registration entry or the "Tx Powers" of a card. The tab
// reads the object's vector each time the window fills it, so it follows
// the object's values; a trailing incomplete group is left out.
#include "plugins/host_older/older_object_window.h"
#include "plugins/host_older/quenlib_older.h"
#include "plugins/wavor2/rate_rows.h"

WAVOR2_BEGIN

// The vector belongs to the object the window shows and holds (count 0).
IWindowComponent* createRateStrengthTab(const char* caption, const vector<unsigned int>* strengths);
IWindowComponent* createRatePowerTab(const char* caption, const vector<unsigned int>* powers);

WAVOR2_END

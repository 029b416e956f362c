#pragma once
// The two columns of a per-rate table (`RateRow`s): the rate by its name,
// and the strength as a ratio (a registration entry's "Signal Strengths")
// or the power in dBm (a card's "Tx Powers").
#include "plugins/host_older/older_columns.h"
#include "plugins/wavor2/rate_rows.h"

WAVOR2_BEGIN

// The rate codes' names (codes 4 to 7 have none), ended by an entry
// without a name.
extern const MapEntry RATE_NAMES[];

struct RateColumn {
    const char* title;
    IColumn* column; // acquired: the caller releases it
    int width;
};

void createRateColumns(RateTabKind kind, RateColumn (&columns)[2]);

WAVOR2_END

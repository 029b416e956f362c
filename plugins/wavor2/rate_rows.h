#pragma once
// The rows of the small per-rate tables inside an object window: the
// "Signal Strengths" of a registration entry (triples: strength, rate
// code, a value not shown) and the "Tx Powers" of a card (pairs: rate
// code, power). One row per complete group; a trailing incomplete group
// is left out. The rows are plain objects whose packer has no fields.
#include "plugins/wavor2/device_object.h"

WAVOR2_BEGIN

enum RateTabKind { RATE_STRENGTHS, RATE_POWERS };

class RateRow : public DeviceObject {
public:
    RateRow(unsigned int rate, unsigned int value) : rate(rate), value(value) {}
    IPacker* getPacker() override;

    unsigned int rate;  // rate code
    unsigned int value; // strength or power, dBm (signed)
};

// Appends one acquired row per complete group, its id the group's index.
void buildRateRows(RateTabKind kind, const vector<unsigned int>& values, vector<RateRow*>& rows);

WAVOR2_END

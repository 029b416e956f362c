#pragma once
// The row types of the per-rate tables: the card's transmit powers (rate,
// tx power, real tx power, total tx power) and a station's signal
// strengths (rate, strength), with the rate names both show. Built once
// with the wireless tables and kept by the plug-in.
#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

void buildPowerRowTypes();
// Null until built.
CMap* txPowerRowType();
CMap* strengthRowType();
CEnum* rateNameEnum();

PLUGIN_END

#pragma once
// The band codes' plain names, 0 "2.4GHz-B" to 8 "2GHz-5MHz", as the tool
// tables, the Tandrel Dual link and the sniffed packets show a band (a
// card's own list names band 3 after what the card can do).
#include "plugins/host_older/older_enums.h"

WAVOR2_BEGIN

// Ended by an entry without a name.
extern const MapEntry PLAIN_BAND_NAMES[];
// The same with band 3 as "2.4GHz-B/G", as the wireless tables and the
// snooper show it.
extern const MapEntry TABLE_BAND_NAMES[];

WAVOR2_END

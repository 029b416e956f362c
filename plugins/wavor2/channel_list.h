#pragma once
// The 2.4 GHz channels of the older 802.11b cards by index: 1 to 13 from
// 2412 MHz in steps of 5 MHz, 14 at 2484 MHz. Index 0 is the card's own
// choice, named by each list that offers it.
#include "plugins/host_older/older_enums.h"

WAVOR2_BEGIN

// Ends with a null name.
extern const MapEntry CHANNEL_FREQUENCIES[];

// The channels with 0 named `zeroName` ("" shows 0 empty).
IEnum* createChannelEnum(const char* zeroName);

WAVOR2_END

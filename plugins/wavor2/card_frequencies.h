#pragma once
// The "Frequency" choice of a card's window: a FrequencyEnum whose
// sources are the card (its "Band" member, edited in place by the band
// row, and its owner, which reports the card's changes), the card's
// hardware holder with its record, and the window's band row. It holds
// each of them while it lives.
#include "plugins/wavor2/frequency_enum.h"
#include "plugins/wavor2/wireless_interface.h"

WAVOR2_BEGIN

// A new enumeration (count 0); `bandView` is the row that edits
// `card->band`.
IEnum* createCardFrequencyEnum(WirelessInterface* card, IView* bandView);

WAVOR2_END

#pragma once
// The bands a card's window offers, from its card type and the band bits
// of its hardware record, and which rate sets those bands use; and which
// of the hardware record's frequency lists a band reads.
#include "plugins/wavor2/support/vector.h"
#include "plugins/wavor2/wireless_card_records.h"

WAVOR2_BEGIN

struct BandEntry {
    unsigned int value; // the device's band code
    const char* name;   // null in the entry that ends the list
};

// Which rate rows the card's data rate tab shows.
enum RateMark { RATES_B = 1, RATES_A = 2, RATES_G = 4 };

// Empties `bands` and fills it for the card, ended by an entry with no
// name; answers the rate marks. Band bits 0xFFFFFFFF (no hardware record
// yet) offer every band of an Atheros card.
unsigned int buildBandList(unsigned int cardType, unsigned int bandBits, vector<BandEntry>& bands);

// The suffix of the A/G rate rows: "A", "G" or "A/G"; "" without either.
const char* rateSuffix(unsigned int marks);

// The hardware record's frequency list (0 to 8, in the order of its
// fields 4, 5, 6, 7, 0xd, 0xf, 0x10, 0x11, 0x12) for a band; -1 for a
// band that has none.
int frequencyListOfBand(unsigned int band);

// The frequencies (MHz) the "Frequency" row offers for a band: the first
// number of each pair of the band's hardware list; none for a band
// without a list. `out` is emptied first.
void bandFrequencies(const WirelessHardwareInfo& hardware, unsigned int band, vector<unsigned int>& out);

WAVOR2_END

#pragma once
// What the card's "info" status tells the interface forms: which bands it
// offers, which frequencies a band has, and how its HT chains are named.
// Every list comes from the device and is read within its own length: an
// odd-length frequency list, a names list shorter than its chains list or
// an empty "info" give a shorter or empty answer, never a read past the end.
#include <stdint.h>

#include "plugins/common/string.h"
#include "plugins/common/vector.h"

PLUGIN_BEGIN

// The bands a card offers, in the order the band editor lists them.
struct CardBandNames {
    bool onlyG;  // the base enumeration names 100 "2.4GHz-only-G"
    bool only5N; // ... 102 "5GHz-only-N"
    bool only2N; // ... 101 "2GHz-only-N"
};

// Each set bit b of "bands" from 0 up gives b; right after 3 comes 100 when
// the list starts with 0 and 100 is named, after 9 comes 102 and after 10
// comes 101 when named.
void listCardBands(uint32_t bands, const CardBandNames& named, vector<unsigned int>& out);

// The "info" slot that holds the frequencies of a band, null for a band
// that has none (100 shares 3's list, 102 shares 9's, 101 shares 10's).
const char* bandFrequencyList(unsigned int band);

// The first number of each (frequency, flags) pair, and a lone last number.
void listPairFirsts(const unsigned int* values, uint32_t count, vector<unsigned int>& out);

// The name of chain value v: "i (name)" for the first index i holding v,
// with an empty text when the names list has no element i, at most 127
// characters. False when no chain holds v.
bool chainName(const vector<unsigned int>& chains, const vector<string>& names, unsigned int value, string& out);

PLUGIN_END

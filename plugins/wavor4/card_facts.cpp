/*
 * Turns raw values of a card's status into what the interface forms show: bands from a bit mask,
 * the status slot that belongs to a band, frequencies from pairs, and chain names. The functions
 * keep no state between calls, and the two that fill a list clear it first.
 */
#include "plugins/wavor4/card_facts.h"

#include <stdio.h>

PLUGIN_BEGIN

namespace {

const unsigned int BAND_B = 0;
const unsigned int BAND_BG = 3;
const unsigned int BAND_AN = 9;
const unsigned int BAND_BGN = 10;
const unsigned int BAND_ONLY_G = 100;
const unsigned int BAND_ONLY_2N = 101;
const unsigned int BAND_ONLY_5N = 102;
const uint32_t LONGEST_CHAIN_NAME = 127;

} // namespace

void listCardBands(uint32_t bands, const CardBandNames& named, vector<unsigned int>& out)
{
    out.clear();
    for (unsigned int b = 0; b < 32; ++b) {
        if (!(bands & (1u << b)))
            continue;
        out.push_back(b);
        // Bits are taken in rising order, so out[0] is the lowest band offered: with 100 named,
        // 0x9 gives 0, 3, 100, while 0x8 gives just 3.
        if (b == BAND_BG && out[0] == BAND_B && named.onlyG)
            out.push_back(BAND_ONLY_G);
        else if (b == BAND_AN && named.only5N)
            out.push_back(BAND_ONLY_5N);
        else if (b == BAND_BGN && named.only2N)
            out.push_back(BAND_ONLY_2N);
    }
}

const char* bandFrequencyList(unsigned int band)
{
    static const char* const LISTS[] = {"freq-2GHz",         "freq-5GHz",       "freq-5GHz-turbo", "freq-2GHz-g",
                                        "freq-2GHz-g-turbo", "freq-5GHz-10MHz", "freq-5GHz-5MHz",  "freq-2GHz-10MHz",
                                        "freq-2GHz-5MHz",    "freq-5GHz-11n",   "freq-2GHz-11n"};
    // LISTS is indexed by band number, so the "only" bands are first mapped to the band whose list
    // they share: 102 becomes 9 and gives "freq-5GHz-11n".
    if (band == BAND_ONLY_G)
        band = BAND_BG;
    else if (band == BAND_ONLY_5N)
        band = BAND_AN;
    else if (band == BAND_ONLY_2N)
        band = BAND_BGN;
    // The bound also turns away 0xFFFFFFFF, which callers pass for no band.
    return band < sizeof LISTS / sizeof LISTS[0] ? LISTS[band] : nullptr;
}

void listPairFirsts(const unsigned int* values, uint32_t count, vector<unsigned int>& out)
{
    out.clear();
    // Five values give those at 0, 2 and 4; a null array gives none.
    for (uint32_t i = 0; values && i < count; i += 2)
        out.push_back(values[i]);
}

bool chainName(const vector<unsigned int>& chains, const vector<string>& names, unsigned int value, string& out)
{
    for (uint32_t i = 0; i < chains.size(); ++i) {
        if (chains[i] != value)
            continue;
        if (i >= names.size()) {
            out = string();
            return true;
        }
        // snprintf cuts a longer device name to fit and still terminates it.
        char text[LONGEST_CHAIN_NAME + 1];
        snprintf(text, sizeof text, "%u (%s)", i, names[i].c_str());
        out = text;
        return true;
    }
    return false;
}

PLUGIN_END

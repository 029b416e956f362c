/*
 * Works out the bands a card offers and the frequencies behind each. buildBandList turns card type
 * and band bits into entries and rate marks, and rateSuffix turns the marks into caption text. A
 * band value from that list goes to bandFrequencies, which finds the hardware list through
 * frequencyListOfBand.
 */
#include "plugins/wavor2/band_list.h"

#include "plugins/wavor2/wireless_interface.h"

WAVOR2_BEGIN

namespace {

struct BandBit {
    unsigned int bit;
    unsigned int value;
    const char* name;
    unsigned int marks;
};

// In the order the list is built; bit 0x8 is handled on its own.
const BandBit BAND_BITS[] = {
    {0x1, 0, "2.4GHz-B", RATES_B}, {0x2, 1, "5GHz", RATES_A},      {0x4, 2, "5GHz-turbo", 0},
    {0x8, 3, nullptr, RATES_G},    {0x10, 4, "2.4GHz-G-turbo", 0}, {0x20, 5, "5GHz-10MHz", 0},
    {0x40, 6, "5GHz-5MHz", 0},     {0x80, 7, "2GHz-10MHz", 0},     {0x100, 8, "2GHz-5MHz", 0},
};

void add(vector<BandEntry>& bands, unsigned int value, const char* name)
{
    BandEntry e = {value, name};
    bands.push_back(e);
}

} // namespace

unsigned int buildBandList(unsigned int cardType, unsigned int bandBits, vector<BandEntry>& bands)
{
    bands.clear();
    unsigned int marks = 0;
    // Other cards get one band whatever their bits say.
    if (!isAtherosCard(cardType)) {
        add(bands, 0, "2.4GHz");
        marks = RATES_B;
    } else {
        for (const BandBit& b : BAND_BITS) {
            if (!(bandBits & b.bit))
                continue;
            // Bits 0x9 give bands 0, 3 ("2.4GHz-B/G") and 100 with marks 1 | 4 = 5; bit 0x8 alone
            // gives 3 ("2.4GHz-G") with marks 4.
            marks |= b.marks;
            if (b.name) {
                add(bands, b.value, b.name);
            } else if (bandBits & 0x1) {
                add(bands, 3, "2.4GHz-B/G");
                add(bands, 100, "2.4GHz-only-G");
            } else {
                add(bands, 3, "2.4GHz-G");
            }
        }
    }
    add(bands, 0, nullptr);
    return marks;
}

const char* rateSuffix(unsigned int marks)
{
    bool a = (marks & RATES_A) != 0, g = (marks & RATES_G) != 0;
    return a && g ? "A/G" : a ? "A" : g ? "G" : "";
}

int frequencyListOfBand(unsigned int band)
{
    if (band == 100)
        return 3; // only-G reads the B/G list
    return band <= 8 ? static_cast<int>(band) : -1;
}

void bandFrequencies(const WirelessHardwareInfo& hardware, unsigned int band, vector<unsigned int>& out)
{
    out.clear();
    int list = frequencyListOfBand(band);
    if (list < 0)
        return;
    const vector<unsigned int>& pairs = hardware.frequencies[list];
    // Steps by pairs; an unpaired last number is skipped, so five numbers yield two frequencies.
    for (unsigned int i = 0; i + 1 < pairs.size(); i += 2)
        out.push_back(pairs[i]);
}

WAVOR2_END

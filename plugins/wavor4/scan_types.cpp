// The result maps of the scan and frequency usage tools, built once by the
// constructor and kept for their windows.
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

// Index = band value; the interface types name their bands alike.
const char* const BAND_NAMES[] = {"2.4GHz-B",  "5GHz",       "5GHz-turbo", "2.4GHz-G", "2.4GHz-G-turbo", "5GHz-10MHz",
                                  "5GHz-5MHz", "2GHz-10MHz", "2GHz-5MHz",  "5GHz-a/n", "2GHz-b/g/n",     nullptr};

namespace {

const unsigned int SCAN_PATH[] = {88, 6, HOST_PATH_END};
const unsigned int FREQUENCY_USAGE_PATH[] = {88, 8, HOST_PATH_END};
CMap* scanMap = nullptr;
CMap* usageMap = nullptr;

template <class S> S& wide(S& slot, int width)
{
    slot.width = width;
    return slot;
}

SFlag& letterFlag(const char* caption, const char* letter, unsigned int field)
{
    SFlag& flag = sflag(caption);
    flag.id(nv::bool_id(field));
    flag.letter = letter;
    return flag;
}

} // namespace

void buildScanResultMap()
{
    SEnum& band = senum("Band");
    band.id(nv::u32_id(3));
    band.enumeration = &cenum(BAND_NAMES);
    Slot* slots[] = {
        &wide(smacAddress("Address").id(nv::raw_id(1)), 100),
        &wide(sstring("SSID").id(nv::string_id(2)), 60),
        &wide(band, 60),
        &wide(snumber("Frequency").id(nv::u32_id(4)), 40),
        &wide(sinteger("Signal Strength").id(nv::u32_id(6)), 40),
        &wide(sinteger("Noise Floor").id(nv::u32_id(8)), 40),
        &wide(sinteger("Signal To Noise").id(nv::u32_id(9)), 40),
        &wide(sstring("Radio Name").id(nv::string_id(13)), 90),
        &wide(sstring("Quendrix Version").id(nv::string_id(14)), 55),
        &letterFlag("active", "A", 15),
        &letterFlag("bss", "B", 5),
        &letterFlag("privacy", "P", 7),
        &letterFlag("quendrix network", "Q", 10),
        &letterFlag("tandrel", "T", 11),
    };
    CMap& map = cmap(nullptr);
    map.path(SCAN_PATH).statusList();
    for (Slot* s : slots)
        map.add(*s);
    map.name("Wireless AP", "Address", nullptr);
    map.finish();
    scanMap = &map;
}

void buildFrequencyUsageMap()
{
    SNumber& frequency = snumber("Frequency");
    frequency.id(nv::u32_id(1));
    frequency.postfix = "MHz";
    // Tenths of a percent: 0 to 1000 is the full scale.
    SFixedPoint& usage = sfixedPoint("Usage");
    usage.id(nv::u32_id(2));
    usage.divisor = 10;
    usage.minimum = 0;
    usage.maximum = 1000;
    CMap& map = cmap(nullptr);
    map.path(FREQUENCY_USAGE_PATH);
    map.add(wide(frequency, 100)).add(wide(usage, 100)).add(wide(sinteger("Noise Floor").id(nv::u32_id(3)), 50));
    map.finish();
    usageMap = &map;
}

CMap* scanResultMap() { return scanMap; }

CMap* frequencyUsageMap() { return usageMap; }

PLUGIN_END

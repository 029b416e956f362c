// The result maps of the scan and frequency usage tools, built once by the
// constructor and kept for their windows.
#include "plugins/wavor4/slot_rows.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

// Index = band value; the interface types name their bands alike.
const char* const BAND_NAMES[] = {"2.4GHz-B",  "5GHz",       "5GHz-turbo", "2.4GHz-G", "2.4GHz-G-turbo", "5GHz-10MHz",
                                  "5GHz-5MHz", "2GHz-10MHz", "2GHz-5MHz",  "5GHz-a/n", "2GHz-b/g/n",     nullptr};

namespace {

const unsigned int SCAN_PATH[] = {88, 6, HOST_PATH_END};
const unsigned int FREQUENCY_USAGE_PATH[] = {88, 8, HOST_PATH_END};
// Both pointers are null until the builders run. pluginConstructor calls them, and the tool
// windows fetch the maps when they are constructed, so no window may be made before that.
CMap* scanMap = nullptr;
CMap* usageMap = nullptr;

} // namespace

void buildScanResultMap()
{
    // ROWS is constexpr and is built from these lists, so they have to be static: the address of a
    // local automatic array is not a constant expression.
    static constexpr const char* const ACTIVE[] = {"A", nullptr};
    static constexpr const char* const BSS[] = {"B", nullptr};
    static constexpr const char* const PRIVACY[] = {"P", nullptr};
    static constexpr const char* const QUENDRIX_NETWORK[] = {"Q", nullptr};
    static constexpr const char* const TANDREL[] = {"T", nullptr};
    // The scan window finds "SSID" and "Frequency" by these captions when it copies a network to
    // the interface, so a rename has to be made in both places.
    static constexpr SlotRow ROWS[] = {
        slotRow(Made::Mac, "Address", 1).wide(100),
        textRow("SSID", 2).wide(60),
        namesRow(Made::Choice, "Band", 3, BAND_NAMES).wide(60),
        numberRow("Frequency", 4).wide(40),
        integerRow("Signal Strength", 6).wide(40),
        integerRow("Noise Floor", 8).wide(40),
        integerRow("Signal To Noise", 9).wide(40),
        textRow("Radio Name", 13).wide(90),
        textRow("Quendrix Version", 14).wide(55),
        namesRow(Made::Letter, "active", 15, ACTIVE),
        namesRow(Made::Letter, "bss", 5, BSS),
        namesRow(Made::Letter, "privacy", 7, PRIVACY),
        namesRow(Made::Letter, "quendrix network", 10, QUENDRIX_NETWORK),
        namesRow(Made::Letter, "tandrel", 11, TANDREL),
    };
    CMap& map = cmap(nullptr);
    map.path(SCAN_PATH).statusList();
    addRows(map, ROWS);
    map.name("Wireless AP", "Address", nullptr);
    // The pointer is set only after finish, so scanResultMap does not hand out a half-built map.
    map.finish();
    scanMap = &map;
}

void buildFrequencyUsageMap()
{
    // A "Usage" of 375 therefore means 37.5 percent, and 1000 means 100 percent.
    static constexpr SlotRow ROWS[] = {
        numberRow("Frequency", 1).unit("MHz").wide(100),
        // Tenths of a percent: 0 to 1000 is the full scale.
        slotRow(Made::Tenths, "Usage", 2).bounded(0, 1000).wide(100),
        integerRow("Noise Floor", 3).wide(50),
    };
    CMap& map = cmap(nullptr);
    map.path(FREQUENCY_USAGE_PATH);
    addRows(map, ROWS);
    map.finish();
    usageMap = &map;
}

CMap* scanResultMap() { return scanMap; }

CMap* frequencyUsageMap() { return usageMap; }

PLUGIN_END

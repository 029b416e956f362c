// The "Wireless Snooper" service: the snooper's settings item, and the
// kept maps of what the device hears as a tree: one generic map that
// fixes the columns and which row types show them, and the frequency,
// network and station maps that inherit it.
#include "plugins/wavor4/condition_rows.h"
#include "plugins/wavor4/condition_tests.h"
#include "plugins/wavor4/slot_rows.h"
#include "plugins/wavor4/slot_setters.h"
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"

// Builds the settings item and the four map descriptions, one generic and three that inherit it
// under the type numbers 0, 1 and 2. The generic table declares captions and visibility without
// device fields, and the other three repeat those captions with field numbers and add rows of
// their own. buildSnooperService drives it all: it fills the shared enumeration pointers, then
// runs the map builders and keeps their results in file-level pointers. The accessors at the end
// hand those maps to the window.
PLUGIN_BEGIN

namespace {

// The snooper's start and stop commands and the window's "Settings..." button use this same path,
// so a change here has to be made in tool_device.cpp and snooper_window.cpp too.
const unsigned int SETTINGS_PATH[] = {88, 10, HOST_PATH_END};
const unsigned int FREQUENCIES_PATH[] = {88, 11, HOST_PATH_END};
const unsigned int NETWORKS_PATH[] = {88, 12, HOST_PATH_END};
const unsigned int STATIONS_PATH[] = {88, 13, HOST_PATH_END};
// Used in two places: as the field number of a row that no device field feeds, and as the starting
// value of "Parent" where a row begins without one.
const unsigned int NO_FIELD = 0xFFFFFFFFu;
const unsigned int GREY_TEXT = 17;          // the system's grey-text colour
const unsigned int LAST_TIME_SETTING = 100; // the host's interval property of a last-seen time

// Names count from 0 and the null ends the list, so "tandrel" is 0 and "dynamic-packing-size" is
// 4. The maps show these as sets, so reordering the names would relabel what the device reports.
const char* const INFO_NAMES[] = {"tandrel",         "fast-frames",          "doing-wds",
                                  "without-polling", "dynamic-packing-size", nullptr};
const char* const CAPABILITY_NAMES[] = {
    "ess", "ibss", "cf-pollable", "cf-pollreq", "privacy", "short-preamble", "pbcc", "channel-agility", nullptr};
// The entry at position 1 has to stay, because it keeps "best fit" at 2, "exact size" at 3 and
// "dynamic size" at 4.
const char* const FRAMING_NAMES[] = {"none", "", "best fit", "exact size", "dynamic size", nullptr};
const char* const SSID_SOURCES[] = {"none", "association discussion", "probe response", "beacon", nullptr};
const char* const FREQUENCY_SOURCES[] = {"seen frame on freq.", "network on freq.", nullptr};
// buildStationMap picks its icon by position in this list, with "forms network" at 4. A name
// inserted before it means changing the icon loop as well.
const char* const NETWORK_SOURCES[] = {
    "none", "seen data frame", "seen successful auth.", "seen successful assoc.", "forms network", nullptr};

// The enumerations the maps share, made once per build of the service;
// the tables point at where they are kept.
CEnum* bands = nullptr;
CEnum* rates = nullptr;
CEnum* capabilities = nullptr;
CEnum* infos = nullptr;
CEnum* framing = nullptr;

// Null until buildSnooperService has run; the window checks for that before it makes containers.
CMap* genericMap = nullptr;
CMap* frequencyMap = nullptr;
CMap* networkMap = nullptr;
CMap* stationMap = nullptr;

// A condition's test gets the value as an untyped pointer. Only the first byte is read, which
// suits a flag but would misjudge a wider number such as 256 on a little-endian machine.
bool byteIsZero(const void* value) { return *static_cast<const unsigned char*>(value) == 0; }

// Value n names the rate numbered n: the B rates, the A/G rates from 8,
// then HT20-1 to HT20-8 and HT40-1 to HT40-8 from 16.
CEnum& rateNames()
{
    // Holds nothing but the terminator, so the enumeration starts empty and each name below is
    // added under an explicit number.
    static const char* const NO_NAMES[] = {nullptr};
    static const char* const FIXED[] = {"1Mbps",  "2Mbps",  "5.5Mbps", "11Mbps", "6Mbps",  "9Mbps",
                                        "12Mbps", "18Mbps", "24Mbps",  "36Mbps", "48Mbps", "54Mbps"};
    // Runs parallel to FIXED and must keep its length, since the loop counts by FIXED alone. The
    // numbers 4 to 7 stay unnamed: "11Mbps" is 3, and the next name, "6Mbps", is 8.
    static const unsigned int FIXED_VALUES[] = {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15};
    static const char* const HT[] = {"HT20-1", "HT20-2", "HT20-3", "HT20-4", "HT20-5", "HT20-6", "HT20-7", "HT20-8",
                                     "HT40-1", "HT40-2", "HT40-3", "HT40-4", "HT40-5", "HT40-6", "HT40-7", "HT40-8"};
    CEnum& names = cenum(NO_NAMES);
    for (unsigned int i = 0; i < sizeof FIXED / sizeof FIXED[0]; ++i)
        names.add(FIXED_VALUES[i], FIXED[i]);
    // "HT20-1" gets 16, "HT40-1" at i = 8 gets 24 and "HT40-8" gets 31. With one bit for each
    // value, a set of these rates still fits in 32 bits.
    for (unsigned int i = 0; i < sizeof HT / sizeof HT[0]; ++i)
        names.add(16 + i, HT[i]);
    return names;
}

// Inactive rows in the grey-text colour.
void greyWhenInactive(CMap& map)
{
    // The name "inact" ties the condition to its colour, so the two strings must match. The test
    // looks at the row captioned "Active", which both callers put in their table before they call
    // this.
    SlotCondition& inactive = scond("inact");
    inactive.on("Active", byteIsZero);
    map.add(inactive);
    map.color("inact", GREY_TEXT);
}

CItem& buildSettingsItem()
{
    CItem& item = citem("Snooper Settings");
    item.path(SETTINGS_PATH);
    // The values are numbered 1 to 3 across both kinds of id, and the separator takes no number
    // because it holds no value.
    addAll(item,
           {sbool("Multiple Channels").id(nv::bool_id(1)), unit(snumber("Channel Time").id(nv::u32_id(2), 10), "ms"),
            sseparator(nullptr), sbool("Receive Errors").id(nv::bool_id(3))});
    return item;
}

// A share of the frequency's or the traffic's time, in tenths of a percent.
constexpr SlotRow shareRow(const char* caption, unsigned int field)
{
    // The bounds are in raw units: 1000 stands for 100.0% and 375 for 37.5%. Being constexpr lets
    // the static row tables below call it.
    return slotRow(Made::Tenths, caption, field).bounded(0, 1000).unit("%");
}

CMap& buildGenericMap()
{
    // UNBOUND rows carry 0 as a mere filler, not as a field to read. The text in when() is the
    // whole name of one condition in the table below, comma included. Rows without it, such as
    // "Frequency" and "Bandwidth", belong to all three kinds.
    static constexpr SlotRow ROWS[] = {
        tabRow("General"),
        numberRow("Type", NO_FIELD),
        numberRow("Parent", 0).with(UNBOUND).startingAt(NO_FIELD),
        numberRow("Frequency", 0).with(UNBOUND | OPTIONAL_VALUE).wide(70).unit("MHz"),
        keptRow(Made::ChoiceOf, "Band", 0, &bands).with(UNBOUND).when("freq,net").wide(50),
        slotRow(Made::Mac, "Address").with(UNBOUND).when("net,sta").wide(105),
        textRow("SSID", 0).with(UNBOUND).when("net,sta").wide(65),
        integerRow("Signal", 0).with(UNBOUND).when("sta").wide(60),
        separatorRow(),
        shareRow("Of Freq.", 0).with(UNBOUND).wide(80),
        shareRow("Of Traf.", 0).with(UNBOUND).when("net,sta").wide(80),
        slotRow(Made::Bitrate, "Bandwidth").with(UNBOUND).wide(70),
        numberRow("Networks", 0).with(UNBOUND).when("freq").wide(35),
        numberRow("Stations", 0).with(UNBOUND).when("freq,net").wide(35),
    };
    // The rows of each kind show only their own columns.
    static constexpr ConditionRow CONDITIONS[] = {
        {"freq", nullptr, "Type", isZero, nullptr, 1, 0, false, nullptr, nullptr, nullptr},
        {"freq,net", nullptr, "Type", isBelowTwo, nullptr, 1, 0, false, nullptr, nullptr, nullptr},
        {"net,sta", nullptr, "Type", isOneOrTwo, nullptr, 1, 0, false, nullptr, nullptr, nullptr},
        {"sta", nullptr, "Type", isTwo, nullptr, 1, 0, false, nullptr, nullptr, nullptr},
    };
    CMap& map = cmap(nullptr);
    // "snoop" is the name the other maps inherit, and "Type" holds the number each of them gives.
    // A network has type 1, so it passes isBelowTwo and isOneOrTwo and shows both "Band" and
    // "Address", but fails isTwo and shows no "Signal". "Parent" is the row that nests one kind
    // under another.
    map.statusList().generic("snoop", "Type").treeOn("Parent");
    addRows(map, ROWS);
    addConditions(map, CONDITIONS);
    map.finish();
    return map;
}

CMap& buildFrequencyMap()
{
    // Frequencies are the top of the tree: their "Parent" has no device field and starts at
    // NO_FIELD, while networks and stations read theirs from the device.
    static constexpr SlotRow ROWS[] = {
        numberRow("Parent", NO_FIELD).startingAt(NO_FIELD),
        numberRow("Frequency", 1).unit("MHz"),
        keptRow(Made::ChoiceOf, "Band", 2, &bands),
        shareRow("Of Freq.", 3),
        slotRow(Made::Bitrate, "Bandwidth", 6),
        numberRow("Networks", 4),
        numberRow("Stations", 5),
    };
    CMap& map = cmap(nullptr);
    // Type 0 passes the "freq" and "freq,net" conditions, so "Band", "Networks" and "Stations"
    // show while "Address", "SSID" and "Signal" do not.
    map.inherit("snoop", 0).path(FREQUENCIES_PATH).statusList();
    addRows(map, ROWS);
    map.icon(moduleHandle, 311, 0);
    map.name("Wireless Frequency", "Frequency", nullptr);
    map.finish();
    return map;
}

CMap& buildNetworkMap()
{
    // The rows down to "Stations" repeat captions of the generic map and must keep that spelling;
    // the ones after the separator are details the generic map has no column for.
    static constexpr SlotRow ROWS[] = {
        numberRow("Parent", 111),
        numberRow("Frequency", 1).unit("MHz"),
        keptRow(Made::ChoiceOf, "Band", 2, &bands),
        slotRow(Made::Mac, "Address", 100),
        textRow("SSID", 110),
        shareRow("Of Freq.", 113),
        shareRow("Of Traf.", 114),
        slotRow(Made::Bitrate, "Bandwidth", 116),
        numberRow("Stations", 115),
        separatorRow(),
        namesRow(Made::Choice, "SSID source", 109, SSID_SOURCES),
        keptRow(Made::SetOf, "Supported Rates", 107, &rates),
        keptRow(Made::SetOf, "Basic Rates", 108, &rates),
        keptRow(Made::SetOf, "Capabilities", 106, &capabilities),
        tabRow("Beacon"),
        flagRow("Beacon Seen", 101),
        flagRow("Beacon Hides SSID", 118),
        numberRow("Beacon Interval", 105),
        textRow("Beacon Rate", 119),
        integerRow("Beacon Strength", 112).unit("dBm"),
        slotRow(Made::Interval, "Last Beacon", 102).intervalProperty(LAST_TIME_SETTING),
        tabRow("Halvaris"),
        flagRow("HV Network", 120),
        keptRow(Made::SetOf, "Info", 121, &infos),
        textRow("Name", 122),
        numberRow("MRU", 124).with(OPTIONAL_VALUE),
        keptRow(Made::ChoiceOf, "Framing Mode", 125, &framing),
        flagRow("Active", 117),
    };
    CMap& map = cmap(nullptr);
    map.inherit("snoop", 1).path(NETWORKS_PATH).statusList();
    addRows(map, ROWS);
    // Comes after addRows because the condition refers to the "Active" row, the last one in the
    // table.
    greyWhenInactive(map);
    map.icon(moduleHandle, 310, 0);
    map.name("Wireless Network", "Address", nullptr);
    map.finish();
    return map;
}

CMap& buildStationMap()
{
    // "Network" and "SSID" use the numbers 100 and 110, the same ones the network map uses for its
    // address and SSID. "Capabilities" and "Assoc. Cap." share one enumeration, as do "Info" and
    // "Assoc. Info".
    static constexpr SlotRow ROWS[] = {
        numberRow("Parent", 201),
        numberRow("Frequency", 1).unit("MHz"),
        slotRow(Made::Mac, "Address", 200),
        textRow("SSID", 110),
        integerRow("Signal", 205),
        shareRow("Of Freq.", 206),
        shareRow("Of Traf.", 207),
        slotRow(Made::Bitrate, "Bandwidth", 208),
        separatorRow(),
        slotRow(Made::Mac, "Network", 100).with(OPTIONAL_VALUE),
        namesRow(Made::Choice, "Frequency Source", 204, FREQUENCY_SOURCES),
        namesRow(Made::Choice, "Network Source", 202, NETWORK_SOURCES),
        flagRow("Seen WEP", 223),
        keptRow(Made::SetOf, "Rates", 215, &rates),
        keptRow(Made::SetOf, "Capabilities", 216, &capabilities),
        keptRow(Made::SetOf, "Assoc. Cap.", 221, &capabilities),
        numberRow("Assoc. Id", 222),
        separatorRow(),
        slotRow(Made::Interval, "Last Seen", 224).intervalProperty(LAST_TIME_SETTING),
        tabRow("Halvaris"),
        flagRow("HV Station", 210),
        keptRow(Made::SetOf, "Info", 211, &infos),
        keptRow(Made::SetOf, "Assoc. Info", 225, &infos),
        textRow("Name", 212),
        textRow("Quendrix Version", 213),
        numberRow("MRU", 214).with(OPTIONAL_VALUE),
        separatorRow(),
        numberRow("AP Tx. Limit", 217).with(OPTIONAL_VALUE),
        numberRow("Client Tx. Limit", 218).with(OPTIONAL_VALUE),
        separatorRow(),
        keptRow(Made::ChoiceOf, "Framing Mode", 219, &framing),
        numberRow("Framing Limit", 220).with(OPTIONAL_VALUE),
        heldRow(), // access point
        flagRow("Active", 209),
    };
    // Set when "Network Source" is 4 ("forms network").
    SFlag& accessPoint = sflag("access point");
    // Takes field 202, the one the "Network Source" row shows, so flag and row follow the same
    // number. It is a u32 id because that field is a number, not a bool.
    accessPoint.id(nv::u32_id(202));
    accessPoint.letter = "N";

    CMap& map = cmap(nullptr);
    map.inherit("snoop", 2).path(STATIONS_PATH).statusList();
    // The braces supply the slots for the table's held rows in order. There is one held row, just
    // before "Active", so exactly one slot is passed.
    addRows(map, ROWS, {accessPoint});
    greyWhenInactive(map);
    // A station that forms a network is an access point.
    map.iconOn("Network Source");
    // Sources 0 to 3 share icon 313, and only 4 gets 312. The loop is needed because an icon is
    // registered for one value at a time.
    for (unsigned int source = 0; source < 4; ++source)
        map.icon(moduleHandle, 313, source);
    map.icon(moduleHandle, 312, 4);
    map.name("Wireless Station", "Address", nullptr);
    map.finish();
    return map;
}

} // namespace

IBase* buildSnooperService()
{
    CService service(nullptr, "Wireless Snooper", nullptr, 500);
    service.add(buildSettingsItem());
    // The row tables hold the addresses of these five pointers, not the enumerations themselves,
    // so all five must be filled before a builder turns its rows into slots.
    bands = &cenum(BAND_NAMES);
    rates = &rateNames();
    capabilities = &cenum(CAPABILITY_NAMES);
    infos = &cenum(INFO_NAMES);
    framing = &cenum(FRAMING_NAMES);
    // Goes first because the next three builders inherit from it by the name "snoop".
    genericMap = &buildGenericMap();
    frequencyMap = &buildFrequencyMap();
    networkMap = &buildNetworkMap();
    stationMap = &buildStationMap();
    return service.service();
}

// The window asks for the generic map to get its columns and for the other three to make its
// containers.
CMap* snooperGenericMap() { return genericMap; }
CMap* snooperFrequencyMap() { return frequencyMap; }
CMap* snooperNetworkMap() { return networkMap; }
CMap* snooperStationMap() { return stationMap; }

PLUGIN_END

// The "Wireless Snooper" service: the snooper's settings item, and the
// kept maps of what the device hears as a tree: one generic map that
// fixes the columns and which row types show them, and the frequency,
// network and station maps that inherit it.
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int SETTINGS_PATH[] = {88, 10, HOST_PATH_END};
const unsigned int FREQUENCIES_PATH[] = {88, 11, HOST_PATH_END};
const unsigned int NETWORKS_PATH[] = {88, 12, HOST_PATH_END};
const unsigned int STATIONS_PATH[] = {88, 13, HOST_PATH_END};
const unsigned int NO_FIELD = 0xFFFFFFFFu;
const unsigned int GREY_TEXT = 17; // the system's grey-text colour

const char* const INFO_NAMES[] = {"tandrel",         "fast-frames",          "doing-wds",
                                  "without-polling", "dynamic-packing-size", nullptr};
const char* const CAPABILITY_NAMES[] = {
    "ess", "ibss", "cf-pollable", "cf-pollreq", "privacy", "short-preamble", "pbcc", "channel-agility", nullptr};
const char* const FRAMING_NAMES[] = {"none", "", "best fit", "exact size", "dynamic size", nullptr};
const char* const SSID_SOURCES[] = {"none", "association discussion", "probe response", "beacon", nullptr};
const char* const FREQUENCY_SOURCES[] = {"seen frame on freq.", "network on freq.", nullptr};
const char* const NETWORK_SOURCES[] = {
    "none", "seen data frame", "seen successful auth.", "seen successful assoc.", "forms network", nullptr};

struct Enumerations {
    CEnum* bands;
    CEnum* rates;
    CEnum* capabilities;
    CEnum* infos;
    CEnum* framing;
};

CMap* genericMap = nullptr;
CMap* frequencyMap = nullptr;
CMap* networkMap = nullptr;
CMap* stationMap = nullptr;

bool isZero(const void* value) { return *static_cast<const unsigned int*>(value) == 0; }
bool isBelowTwo(const void* value) { return *static_cast<const unsigned int*>(value) < 2; }
bool isOneOrTwo(const void* value) { return *static_cast<const unsigned int*>(value) - 1 < 2; }
bool isTwo(const void* value) { return *static_cast<const unsigned int*>(value) == 2; }
bool byteIsZero(const void* value) { return *static_cast<const unsigned char*>(value) == 0; }

// Value n names the rate numbered n: the B rates, the A/G rates from 8,
// then HT20-1 to HT20-8 and HT40-1 to HT40-8 from 16.
CEnum& rateNames()
{
    static const char* const NO_NAMES[] = {nullptr};
    static const char* const FIXED[] = {"1Mbps",  "2Mbps",  "5.5Mbps", "11Mbps", "6Mbps",  "9Mbps",
                                        "12Mbps", "18Mbps", "24Mbps",  "36Mbps", "48Mbps", "54Mbps"};
    static const unsigned int FIXED_VALUES[] = {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15};
    static const char* const HT[] = {"HT20-1", "HT20-2", "HT20-3", "HT20-4", "HT20-5", "HT20-6", "HT20-7", "HT20-8",
                                     "HT40-1", "HT40-2", "HT40-3", "HT40-4", "HT40-5", "HT40-6", "HT40-7", "HT40-8"};
    CEnum& names = cenum(NO_NAMES);
    for (unsigned int i = 0; i < sizeof FIXED / sizeof FIXED[0]; ++i)
        names.add(FIXED_VALUES[i], FIXED[i]);
    for (unsigned int i = 0; i < sizeof HT / sizeof HT[0]; ++i)
        names.add(16 + i, HT[i]);
    return names;
}

template <class S> S& shownFor(S& slot, const char* condition)
{
    slot.condition = condition;
    return slot;
}

template <class S> S& wide(S& slot, int width)
{
    slot.width = width;
    return slot;
}

template <class S> S& withPostfix(S& slot, const char* postfix)
{
    slot.postfix = postfix;
    return slot;
}

template <class S> S& optionalSlot(S& slot)
{
    slot.optional = true;
    return slot;
}

SNumber& withDefault(SNumber& slot, unsigned int value)
{
    slot.defaultValue = value;
    slot.defaultNumber = value;
    slot.hasDefault = true;
    return slot;
}

SEnum& named(SEnum& slot, CEnum& names)
{
    slot.enumeration = &names;
    return slot;
}

WAVOR4_MAKER SSet& setOf(const char* caption, unsigned int field, CEnum& names)
{
    SSet& set = sset(caption);
    set.id(nv::u32_id(field), NO_FIELD);
    set.enumeration = &names;
    return set;
}

// A share in tenths of a percent, 0 to 1000.
WAVOR4_MAKER SFixedPoint& share(const char* caption)
{
    SFixedPoint& slot = sfixedPoint(caption);
    slot.divisor = 10;
    slot.maximum = 1000;
    slot.postfix = "%";
    return slot;
}

WAVOR4_MAKER SInterval& lastTime(const char* caption, unsigned int field)
{
    SInterval& slot = sinterval(caption);
    slot.id(nv::u32_id(field));
    slot.intervalSetting = 100;
    return slot;
}

WAVOR4_MAKER SlotCondition& rowCondition(const char* name, bool (*test)(const void*))
{
    SlotCondition& condition = scond(name);
    condition.on("Type", test);
    condition.hide = 1;
    return condition;
}

// Inactive rows in the grey-text colour.
void greyWhenInactive(CMap& map)
{
    SlotCondition& inactive = scond("inact");
    inactive.on("Active", byteIsZero);
    map.add(inactive);
    map.color("inact", GREY_TEXT);
}

CItem& buildSettingsItem()
{
    CItem& item = citem("Snooper Settings");
    item.path(SETTINGS_PATH);
    addAll(item, {sbool("Multiple Channels").id(nv::bool_id(1)),
                  withPostfix(snumber("Channel Time").id(nv::u32_id(2), 10), "ms"), sseparator(nullptr),
                  sbool("Receive Errors").id(nv::bool_id(3))});
    return item;
}

CMap& buildGenericMap(const Enumerations& e)
{
    CMap& map = cmap(nullptr);
    map.statusList().generic("snoop", "Type").treeOn("Parent");
    addAll(map, {stab("General"), snumber("Type").id(nv::u32_id(NO_FIELD)), withDefault(snumber("Parent"), NO_FIELD),
                 optionalSlot(withPostfix(wide(snumber("Frequency"), 70), "MHz")),
                 wide(shownFor(named(senum("Band"), *e.bands), "freq,net"), 50),
                 wide(shownFor(smacAddress("Address"), "net,sta"), 105), wide(shownFor(sstring("SSID"), "net,sta"), 65),
                 wide(shownFor(sinteger("Signal"), "sta"), 60), sseparator(nullptr), wide(share("Of Freq."), 80),
                 wide(shownFor(share("Of Traf."), "net,sta"), 80), wide(sbitrate("Bandwidth"), 70),
                 wide(shownFor(snumber("Networks"), "freq"), 35), wide(shownFor(snumber("Stations"), "freq,net"), 35)});
    addAll(map, {rowCondition("freq", isZero), rowCondition("freq,net", isBelowTwo),
                 rowCondition("net,sta", isOneOrTwo), rowCondition("sta", isTwo)});
    map.finish();
    return map;
}

CMap& buildFrequencyMap(const Enumerations& e)
{
    SFixedPoint& ofFrequency = share("Of Freq.");
    ofFrequency.id(nv::u32_id(3));
    SEnum& band = named(senum("Band"), *e.bands);
    band.id(nv::u32_id(2));
    CMap& map = cmap(nullptr);
    map.inherit("snoop", 0).path(FREQUENCIES_PATH).statusList();
    addAll(map, {withDefault(snumber("Parent").id(nv::u32_id(NO_FIELD)), NO_FIELD),
                 withPostfix(snumber("Frequency").id(nv::u32_id(1)), "MHz"), band, ofFrequency,
                 sbitrate("Bandwidth").id(nv::u32_id(6)), snumber("Networks").id(nv::u32_id(4)),
                 snumber("Stations").id(nv::u32_id(5))});
    map.icon(moduleHandle, 311, 0);
    map.name("Wireless Frequency", "Frequency", nullptr);
    map.finish();
    return map;
}

CMap& buildNetworkMap(const Enumerations& e)
{
    SEnum& band = named(senum("Band"), *e.bands);
    band.id(nv::u32_id(2));
    SFixedPoint& ofFrequency = share("Of Freq.");
    ofFrequency.id(nv::u32_id(113));
    SFixedPoint& ofTraffic = share("Of Traf.");
    ofTraffic.id(nv::u32_id(114));
    SEnum& ssidSource = named(senum("SSID source"), cenum(SSID_SOURCES));
    ssidSource.id(nv::u32_id(109));
    SEnum& framing = named(senum("Framing Mode"), *e.framing);
    framing.id(nv::u32_id(125));

    CMap& map = cmap(nullptr);
    map.inherit("snoop", 1).path(NETWORKS_PATH).statusList();
    addAll(map, {snumber("Parent").id(nv::u32_id(111)),
                 withPostfix(snumber("Frequency").id(nv::u32_id(1)), "MHz"),
                 band,
                 smacAddress("Address").id(nv::raw_id(100)),
                 sstring("SSID").id(nv::string_id(110)),
                 ofFrequency,
                 ofTraffic,
                 sbitrate("Bandwidth").id(nv::u32_id(116)),
                 snumber("Stations").id(nv::u32_id(115)),
                 sseparator(nullptr),
                 ssidSource,
                 setOf("Supported Rates", 107, *e.rates),
                 setOf("Basic Rates", 108, *e.rates),
                 setOf("Capabilities", 106, *e.capabilities),
                 stab("Beacon"),
                 sbool("Beacon Seen").id(nv::bool_id(101)),
                 sbool("Beacon Hides SSID").id(nv::bool_id(118)),
                 snumber("Beacon Interval").id(nv::u32_id(105)),
                 sstring("Beacon Rate").id(nv::string_id(119)),
                 withPostfix(sinteger("Beacon Strength").id(nv::u32_id(112)), "dBm"),
                 lastTime("Last Beacon", 102),
                 stab("Halvaris"),
                 sbool("HV Network").id(nv::bool_id(120)),
                 setOf("Info", 121, *e.infos),
                 sstring("Name").id(nv::string_id(122)),
                 optionalSlot(snumber("MRU").id(nv::u32_id(124))),
                 framing,
                 sbool("Active").id(nv::bool_id(117))});
    greyWhenInactive(map);
    map.icon(moduleHandle, 310, 0);
    map.name("Wireless Network", "Address", nullptr);
    map.finish();
    return map;
}

CMap& buildStationMap(const Enumerations& e)
{
    SFixedPoint& ofFrequency = share("Of Freq.");
    ofFrequency.id(nv::u32_id(206));
    SFixedPoint& ofTraffic = share("Of Traf.");
    ofTraffic.id(nv::u32_id(207));
    SMACAddress& network = smacAddress("Network");
    network.id(nv::raw_id(100));
    network.optional = true;
    SEnum& frequencySource = named(senum("Frequency Source"), cenum(FREQUENCY_SOURCES));
    frequencySource.id(nv::u32_id(204));
    SEnum& networkSource = named(senum("Network Source"), cenum(NETWORK_SOURCES));
    networkSource.id(nv::u32_id(202));
    SEnum& framing = named(senum("Framing Mode"), *e.framing);
    framing.id(nv::u32_id(219));
    // Set when "Network Source" is 4 ("forms network").
    SFlag& accessPoint = sflag("access point");
    accessPoint.id(nv::u32_id(202));
    accessPoint.letter = "N";

    CMap& map = cmap(nullptr);
    map.inherit("snoop", 2).path(STATIONS_PATH).statusList();
    addAll(map, {snumber("Parent").id(nv::u32_id(201)),
                 withPostfix(snumber("Frequency").id(nv::u32_id(1)), "MHz"),
                 smacAddress("Address").id(nv::raw_id(200)),
                 sstring("SSID").id(nv::string_id(110)),
                 sinteger("Signal").id(nv::u32_id(205)),
                 ofFrequency,
                 ofTraffic,
                 sbitrate("Bandwidth").id(nv::u32_id(208)),
                 sseparator(nullptr),
                 network,
                 frequencySource,
                 networkSource,
                 sbool("Seen WEP").id(nv::bool_id(223)),
                 setOf("Rates", 215, *e.rates),
                 setOf("Capabilities", 216, *e.capabilities),
                 setOf("Assoc. Cap.", 221, *e.capabilities),
                 snumber("Assoc. Id").id(nv::u32_id(222)),
                 sseparator(nullptr),
                 lastTime("Last Seen", 224),
                 stab("Halvaris"),
                 sbool("HV Station").id(nv::bool_id(210)),
                 setOf("Info", 211, *e.infos),
                 setOf("Assoc. Info", 225, *e.infos),
                 sstring("Name").id(nv::string_id(212)),
                 sstring("Quendrix Version").id(nv::string_id(213)),
                 optionalSlot(snumber("MRU").id(nv::u32_id(214))),
                 sseparator(nullptr),
                 optionalSlot(snumber("AP Tx. Limit").id(nv::u32_id(217))),
                 optionalSlot(snumber("Client Tx. Limit").id(nv::u32_id(218))),
                 sseparator(nullptr),
                 framing,
                 optionalSlot(snumber("Framing Limit").id(nv::u32_id(220))),
                 accessPoint,
                 sbool("Active").id(nv::bool_id(209))});
    greyWhenInactive(map);
    // A station that forms a network is an access point.
    map.iconOn("Network Source");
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
    Enumerations e;
    e.bands = &cenum(BAND_NAMES);
    e.rates = &rateNames();
    e.capabilities = &cenum(CAPABILITY_NAMES);
    e.infos = &cenum(INFO_NAMES);
    e.framing = &cenum(FRAMING_NAMES);
    genericMap = &buildGenericMap(e);
    frequencyMap = &buildFrequencyMap(e);
    networkMap = &buildNetworkMap(e);
    stationMap = &buildStationMap(e);
    return service.service();
}

CMap* snooperGenericMap() { return genericMap; }
CMap* snooperFrequencyMap() { return frequencyMap; }
CMap* snooperNetworkMap() { return networkMap; }
CMap* snooperStationMap() { return stationMap; }

PLUGIN_END

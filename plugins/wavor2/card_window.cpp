// The object window of a wireless card: the host's general tab with the
// hardware record's texts, the wireless, data rate, advanced, WDS,
// Tandrel and transmit power settings with the rows their values switch,
// the status tabs over a new status record, the per-rate powers, the
// compression counters where the hardware keeps them, the host's traffic
// tab and the buttons of the card's tools.
#include "plugins/wavor2/band_enum.h"
#include "plugins/wavor2/band_names.h"
#include "plugins/wavor2/card_frequencies.h"
#include "plugins/wavor2/member_listener.h"
#include "plugins/wavor2/rate_tab.h"
#include "plugins/wavor2/scan_list_convertor.h"
#include "plugins/wavor2/window_conditions.h"
#include "plugins/wavor2/wireless_card_records.h"
#include "plugins/wavor2/wireless_interface.h"
#include "plugins/wavor2/wireless_service.h"

WAVOR2_BEGIN

namespace {

// The largest unsigned value, used as the upper bound of text lengths and of numbers that have no
// tighter limit.
const unsigned int ANY = 0xFFFFFFFFu;
// Codes are not in sequence here: 6 stands next to 0, and stationMode below treats these two
// alike.
const MapEntry MODES[] = {{0, "station"},        {6, "station wds"},        {1, "ap bridge"}, {2, "bridge"},
                          {3, "alignment only"}, {4, "tandrel dual slave"}, {5, "wds slave"}, {0, nullptr}};
const MapEntry FREQUENCY_MODES[] = {{0, "superchannel"}, {1, "manual txpower"}, {2, "regulatory domain"}, {0, nullptr}};
// ISO 3166-1 numeric codes but for "france_res", "japan1" to "japan5" and
// "korea republic2"; the names are the device's.
const MapEntry COUNTRIES[] = {{0, "no_country_set"},
                              {8, "albania"},
                              {12, "algeria"},
                              {32, "argentina"},
                              {51, "armenia"},
                              {36, "australia"},
                              {40, "austria"},
                              {31, "azerbaijan"},
                              {48, "bahrain"},
                              {112, "belarus"},
                              {56, "belgium"},
                              {84, "belize"},
                              {68, "bolvia"},
                              {76, "brazil"},
                              {96, "brunei darussalam"},
                              {100, "bulgaria"},
                              {124, "canada"},
                              {152, "chile"},
                              {156, "china"},
                              {170, "colombia"},
                              {188, "costa rica"},
                              {191, "croatia"},
                              {196, "cyprus"},
                              {203, "czech republic"},
                              {208, "denmark"},
                              {214, "dominican republic"},
                              {218, "ecuador"},
                              {818, "egypt"},
                              {222, "el salvador"},
                              {233, "estonia"},
                              {246, "finland"},
                              {250, "france"},
                              {255, "france_res"},
                              {268, "georgia"},
                              {276, "germany"},
                              {300, "greece"},
                              {320, "guatemala"},
                              {340, "honduras"},
                              {344, "hong kong"},
                              {348, "hungary"},
                              {352, "iceland"},
                              {356, "india"},
                              {360, "indonesia"},
                              {364, "iran"},
                              {372, "ireland"},
                              {376, "israel"},
                              {380, "italy"},
                              {392, "japan"},
                              {393, "japan1"},
                              {394, "japan2"},
                              {395, "japan3"},
                              {396, "japan4"},
                              {397, "japan5"},
                              {400, "jordan"},
                              {398, "kazakhstan"},
                              {408, "north korea"},
                              {410, "korea republic"},
                              {411, "korea republic2"},
                              {414, "kuwait"},
                              {428, "latvia"},
                              {422, "lebanon"},
                              {438, "liechtenstein"},
                              {440, "lithuania"},
                              {442, "luxembourg"},
                              {446, "macau"},
                              {807, "macedonia"},
                              {458, "malaysia"},
                              {484, "mexico"},
                              {492, "monaco"},
                              {504, "morocco"},
                              {528, "netherlands"},
                              {554, "new zealand"},
                              {578, "norway"},
                              {512, "oman"},
                              {586, "pakistan"},
                              {591, "panama"},
                              {604, "peru"},
                              {608, "philippines"},
                              {616, "poland"},
                              {620, "portugal"},
                              {630, "puerto rico"},
                              {634, "qatar"},
                              {642, "romania"},
                              {643, "russia"},
                              {682, "saudi arabia"},
                              {702, "singapore"},
                              {703, "slovak republic"},
                              {705, "slovenia"},
                              {710, "south africa"},
                              {724, "spain"},
                              {752, "sweden"},
                              {756, "switzerland"},
                              {760, "syria"},
                              {158, "taiwan"},
                              {764, "thailand"},
                              {780, "trinidad & tobago"},
                              {788, "tunisia"},
                              {792, "turkey"},
                              {804, "ukraine"},
                              {784, "united arab emirates"},
                              {826, "united kingdom"},
                              {840, "united states"},
                              {858, "uruguay"},
                              {860, "uzbekistan"},
                              {862, "venezuela"},
                              {704, "vietnam"},
                              {887, "yemen"},
                              {716, "zimbabwe"},
                              {0, nullptr}};
const MapEntry PRISM_CARD_TYPES[] = {{0, "200mW"}, {1, "100mW"}, {2, "30mW"}, {0, nullptr}};
const MapEntry DFS_MODES[] = {{0, "none"}, {1, "no radar detect"}, {2, "radar detect"}, {0, nullptr}};
// The null name ends this table like the others; 0 is a real choice in nearly all of them and
// can't mark the end.
const MapEntry EXTENSIONS[] = {{0, "pre-2.9.25"}, {1, "post-2.9.25"}, {0, nullptr}};
const MapEntry RATE_SELECTIONS[] = {{0, "default"}, {1, "configured"}, {0, nullptr}};
// Rate sets by bit index.
const MapEntry B_RATE_NAMES[] = {{0, "1Mbps"}, {1, "2Mbps"}, {2, "5.5Mbps"}, {3, "11Mbps"}, {0, nullptr}};
// These are bit positions within the A/G set, not the codes of RATE_CODES: 36Mbps is bit 5 here
// and code 13 there, 8 higher.
const MapEntry AG_RATE_NAMES[] = {{0, "6Mbps"},  {1, "9Mbps"},  {2, "12Mbps"}, {3, "18Mbps"}, {4, "24Mbps"},
                                  {5, "36Mbps"}, {6, "48Mbps"}, {7, "54Mbps"}, {0, nullptr}};
// Two values of the timeout are words instead of microseconds: 0 reads "indoors" and the largest
// unsigned value reads "dynamic".
const MapEntry ACK_SPECIALS[] = {{0, "indoors"}, {0xFFFFFFFFu, "dynamic"}, {0, nullptr}};
const MapEntry CALIBRATIONS[] = {{0, "default"}, {1, "enabled"}, {2, "disabled"}, {0, nullptr}};
const MapEntry ANTENNA_MODES[] = {{0, ""},          {1, "antenna a"}, {2, "antenna b"},
                                  {3, "tx-a/rx-b"}, {4, "rx-a/tx-b"}, {0, nullptr}};
const MapEntry PREAMBLE_MODES[] = {{0, "long"}, {1, "short"}, {2, "both"}, {0, nullptr}};
const MapEntry WDS_MODES[] = {{0, "disabled"}, {1, "static"}, {2, "dynamic"}, {0, nullptr}};
// There is no policy 1 to choose; FRAMING_MODES, which names the reported mode, does know 1 and
// gives it an empty text.
const MapEntry FRAMER_POLICIES[] = {{0, "none"}, {2, "best fit"}, {3, "exact size"}, {4, "dynamic size"}, {0, nullptr}};
const MapEntry TX_POWER_MODES[] = {
    {0, "default"}, {1, "all rates fixed"}, {2, "card rates"}, {3, "manual"}, {0, nullptr}};
// Rate codes of the transmit powers and the status rates.
const MapEntry RATE_CODES[] = {
    {0, "1Mbps"},   {1, "2Mbps"},   {2, "5.5Mbps"}, {3, "11Mbps"},  {8, "6Mbps"},   {9, "9Mbps"}, {10, "12Mbps"},
    {11, "18Mbps"}, {12, "24Mbps"}, {13, "36Mbps"}, {14, "48Mbps"}, {15, "54Mbps"}, {0, nullptr},
};
const MapEntry STATUS_CODES[] = {{0, "disabled"},
                                 {1, "searching for network"},
                                 {2, "connected to ess"},
                                 {100, "searching for frequency"},
                                 {101, "detecting radar"},
                                 {102, "running ap"},
                                 {103, "tkip countermeasures"},
                                 {0, nullptr}};
// Code 1 has an empty name, not a null one, so the table goes on past it to 4.
const MapEntry FRAMING_MODES[] = {{0, "none"},         {1, ""},     {2, "best fit"}, {3, "exact size"},
                                  {4, "dynamic size"}, {0, nullptr}};

const unsigned int MIN_STATIONS = 1, MAX_STATIONS = 2007;
// The stored value that stands for no bridge; the default bridge row shows it as "none".
const unsigned int NO_BRIDGE = 0xFFFFFFFFu;
const unsigned int BRIDGE_TYPE = 12;
const unsigned int FRAMER_MIN = 100, FRAMER_MAX = 4000;
const int TX_POWER_MIN = -30, TX_POWER_MAX = 30;
const int NOISE_FLOOR_MIN = -128, NOISE_FLOOR_MAX = 127;
// Lies outside -128 to 127, so no threshold that can be entered is mistaken for the unset one.
const unsigned int NOISE_FLOOR_UNSET = 5555;
const unsigned int SET_VIEW_FLAG = 2;
const unsigned int PER_RATE_COLUMNS = 2;
// A single bit of the hardware record's capabilities; createWindow adds the compression tab when
// it is set.
const unsigned int COMPRESSION_STATISTICS = 0x200;

// The null test comes first, since a filter may be asked about a missing row.
bool isBridgeInterface(IObject* row) { return row && row->getType() == BRIDGE_TYPE; }

// A condition gets the address of its row's value without a type. These predicates may therefore
// be used only with rows over an unsigned int, such as the mode and the rate selection.
unsigned int u32(const void* value) { return *static_cast<const unsigned int*>(value); }
bool modeA(const void* mode) { return cardConditionA(u32(mode)); }
bool frequencyModeC(const void* frequencyMode) { return cardConditionC(u32(frequencyMode)); }
bool rateSelectionD(const void* selection) { return cardConditionD(u32(selection)); }
// A predicate receives nothing but the value, so the second input, whether the hardware
// calibrates, is fixed by having two functions. addAdvancedTab picks between them when the window
// is built.
bool calibrationE(const void* calibration) { return cardConditionE(u32(calibration), true); }
bool calibrationEWithoutHardware(const void* calibration) { return cardConditionE(u32(calibration), false); }
bool stationMode(const void* mode) { return u32(mode) == 0 || u32(mode) == 6; }
// Takes modes 1, 2 and 5. Modes 3 and 4 satisfy neither this nor stationMode, so rows of both
// groups are hidden in them.
bool accessPointMode(const void* mode) { return u32(mode) == 1 || u32(mode) == 5 || u32(mode) == 2; }
// This and the next predicate compare the same answer of txPowerRows, so the single power row and
// the per-rate frame are alternatives; a mode that yields another answer shows neither.
bool oneTxPower(const void* mode) { return txPowerRows(u32(mode)) == TX_POWER_ONE; }
bool perRateTxPowers(const void* mode) { return txPowerRows(u32(mode)) == TX_POWER_PER_RATE; }

IView* roText(string* value) { return readOnlyView(stringView(value, 0, ANY)); }
IView* roEnum(unsigned int* value, const MapEntry* names) { return readOnlyView(enumView(value, createEnum(names))); }
IView* roBoolean(unsigned char* value) { return readOnlyView(booleanView(value)); }
// Puts two views in one row with a slash between them; a unit given to the second view alone then
// serves for both.
IView* shownPair(IView* first, IView* second) { return compactDoubleView(first, "/", second); }
IView* shownThrough(void* value, IConvertor* convertor) { return roTextView(value, convertor, 0, 0); }

// A group whose rows show while the predicate holds for the row's value.
unsigned int conditionOn(IObjectWindow* w, IView* row, ViewCondition holds)
{
    // Each call makes a group of its own, so one row can steer several groups: the mode row drives
    // three. The caller passes the returned number to addView for the rows that depend on it.
    unsigned int group = w->addConditionGroup();
    w->addCondition(group, row, holds);
    return group;
}

// Group numbers that depend on the mode row. createWindow makes them once and hands them to the
// tab builders, because rows on several tabs follow the mode.
struct Groups {
    unsigned int a, station, accessPoint;
};

// The mode view comes from the caller, already tied to its groups, and is merely placed here.
// Building a second one would leave the conditions attached to a view that is not on the tab.
void addWirelessTab(IObjectWindow* w, WirelessInterface* card, const Groups& g, IView* mode)
{
    w->addTab(WIRELESS_CAPTION);
    w->addView("Radio Name", stringView(&card->radioName, 0, ANY), NO_GROUP);
    w->addView("Mode", mode, NO_GROUP);
    w->addView("SSID", optStringView(&card->ssid, 0, ANY), NO_GROUP);
    // Relies on createWindow having filled bandList. The view is kept in a local because the
    // frequency choice below listens to it: picking another band changes which frequencies are
    // offered.
    IView* band = enumView(&card->band, createBandEnum(card->bandList));
    w->addView("Band", band, NO_GROUP);
    w->addView("Frequency", enumView(&card->frequency, createCardFrequencyEnum(card, band)), NO_GROUP);
    w->addView("Scan List", textView(&card->scanList, new ScanListConvertor(member{0, nullptr}), 0, false), NO_GROUP);
    WirelessService* service = currentWirelessService();
    // Service and profile map may both be missing; the row is added all the same, with a null
    // enumeration.
    IObjectMap* profiles = service ? service->securityProfiles() : nullptr;
    w->addView("Security Profile", enumView(&card->securityProfile, profiles ? profiles->objectEnum() : nullptr),
               NO_GROUP);
    w->addBreak();
    IView* frequencyMode = enumView(&card->frequencyMode, createEnum(FREQUENCY_MODES));
    // The group is made before the row is placed, so its number is at hand for the antenna gain,
    // the one row here that depends on the frequency mode.
    unsigned int c = conditionOn(w, frequencyMode, frequencyModeC);
    w->addView("Frequency Mode", frequencyMode, NO_GROUP);
    w->addView("Country", enumView(&card->country, createEnum(COUNTRIES)), NO_GROUP);
    w->addView("Antenna Gain", numberView(&card->antennaGain, 10, 0, ANY, "dBi", false), c);
    w->addBreak();
    w->addView("Prism Cardtype", enumView(&card->prismCardType, createEnum(PRISM_CARD_TYPES)), NO_GROUP);
    w->addView("DFS Mode", enumView(&card->dfsMode, createEnum(DFS_MODES)), NO_GROUP);
    w->addView("Proprietary Extensions", enumView(&card->proprietaryExtensions, createEnum(EXTENSIONS)), NO_GROUP);
    w->addBreak();
    w->addView("Default AP Tx Rate", numberView(&card->defaultApTxRate, 10, 0, ANY, "bps", true), NO_GROUP);
    w->addView("Default Client Tx Rate", numberView(&card->defaultClientTxRate, 10, 0, ANY, "bps", true), NO_GROUP);
    w->addBreak();
    w->addView("Default Authenticate", booleanView(&card->defaultAuthenticate), NO_GROUP);
    // This row and the next depend on the mode through group a, unlike the authenticate row above
    // them.
    w->addView("Default Forward", booleanView(&card->defaultForward), g.a);
    w->addView("Hide SSID", booleanView(&card->hideSsid), g.a);
}

// `marks` decides which rate rows exist at all, while the rate selection decides whether the
// existing ones show. Marks come from the band list, so they are fixed for the life of the window.
void addDataRatesTab(IObjectWindow* w, WirelessInterface* card, unsigned int marks)
{
    w->addTab("Data Rates");
    IView* rate = enumView(&card->rateSelection, createEnum(RATE_SELECTIONS));
    unsigned int d = conditionOn(w, rate, rateSelectionD);
    w->addView("Rate", rate, NO_GROUP);
    // The captions name the sets the card has: marks of 5 (B and G) give "Supported Rates G"
    // beside the B rows, marks of 7 give "Supported Rates A/G".
    string supportedAG = "Supported Rates ", basicAG = "Basic Rates ";
    supportedAG += rateSuffix(marks);
    basicAG += rateSuffix(marks);
    // A card with marks 0, for example one offering nothing but a turbo band, keeps just the
    // "Rate" row on this tab.
    bool b = (marks & RATES_B) != 0, ag = (marks & (RATES_A | RATES_G)) != 0;
    if (b)
        w->addView("Supported Rates B",
                   setView(&card->supportedRatesB[0], createEnum(B_RATE_NAMES), nullptr, SET_VIEW_FLAG), d);
    if (ag)
        w->addView(supportedAG.c_str(),
                   setView(&card->supportedRatesAG[0], createEnum(AG_RATE_NAMES), nullptr, SET_VIEW_FLAG), d);
    if (b)
        w->addView("Basic Rates B", setView(&card->basicRatesB[0], createEnum(B_RATE_NAMES), nullptr, SET_VIEW_FLAG),
                   d);
    if (ag)
        w->addView(basicAG.c_str(), setView(&card->basicRatesAG[0], createEnum(AG_RATE_NAMES), nullptr, SET_VIEW_FLAG),
                   d);
}

// `atheros` adds a block of rows and `calibrates` picks the condition inside it. Both are read
// once, when the window is built.
void addAdvancedTab(IObjectWindow* w, WirelessInterface* card, const Groups& g, bool atheros, bool calibrates)
{
    w->addTab("Advanced");
    w->addView("Area", optStringView(&card->area, 0, ANY), NO_GROUP);
    w->addView("Max Station Count", numberView(&card->maxStationCount, 10, MIN_STATIONS, MAX_STATIONS, "", false), g.a);
    // For other cards these rows are never created, so the window neither shows nor edits the
    // members behind them.
    if (atheros) {
        w->addView("Ack Timeout", specialNumberView(&card->ackTimeout, createEnum(ACK_SPECIALS), 10, 0, ANY, "us"),
                   NO_GROUP);
        // The unset value is passed beside the limits, so an empty row can be told from each
        // threshold between -128 and 127.
        w->addView(
            "Noise Floor Threshold",
            optIntegerDefaultView(&card->noiseFloorThreshold, NOISE_FLOOR_MIN, NOISE_FLOOR_MAX, NOISE_FLOOR_UNSET),
            NO_GROUP);
        IView* calibration = enumView(&card->periodicCalibration, createEnum(CALIBRATIONS));
        // Chosen once from the hardware record: without a record, or with one that reports no
        // calibration, the second predicate applies until the window is built again.
        unsigned int e = conditionOn(w, calibration, calibrates ? calibrationE : calibrationEWithoutHardware);
        w->addView("Periodic Calibration", calibration, NO_GROUP);
        w->addView("Calibration Interval", intervalView(&card->calibrationInterval, 1, 10000), e);
        w->addView("Burst Time", numberView(&card->burstTime, 10, 0, ANY, "us", true), NO_GROUP);
        w->addView("Antenna Mode", enumView(&card->antennaMode, createEnum(ANTENNA_MODES)), NO_GROUP);
    }
    w->addView("Preamble Mode", enumView(&card->preambleMode, createEnum(PREAMBLE_MODES)), NO_GROUP);
    w->addView("Compression", booleanView(&card->compression), NO_GROUP);
    w->addBreak();
    w->addView("Disconnect Timeout", scaledIntervalView(&card->disconnectTimeout, 100, 0, ANY, "s"), NO_GROUP);
    w->addView("On Fail Retry Time", numberView(&card->onFailRetryTime, 10, 10, 1000, "ms", false), NO_GROUP);
    w->addBreak();
    w->addView("Update Stats Interval", numberView(&card->statsInterval, 10, 10, 18000, "s", true), NO_GROUP);
}

void addWdsTab(IObjectWindow* w, WirelessInterface* card)
{
    w->addTab("WDS");
    w->addView("WDS Mode", enumView(&card->wdsMode, createEnum(WDS_MODES)), NO_GROUP);
    // Two wrappers, inner one first: the filter keeps the interfaces of bridge type, then the
    // default adds NO_BRIDGE as "none". The other way round, "none" would have to pass a filter
    // that tests interfaces.
    w->addView("WDS Default Bridge",
               enumView(&card->wdsDefaultBridge,
                        createDefaultEnum(createFilteredInterfaceEnum(isBridgeInterface), NO_BRIDGE, "none")),
               NO_GROUP);
    w->addBreak();
    w->addView("WDS Default Cost", numberView(&card->wdsDefaultCost, 10, 0, ANY, "", false), NO_GROUP);
    w->addView("WDS Cost Range", rangeView(card->wdsCostRange, 10, 0, ANY), NO_GROUP);
    w->addBreak();
    w->addView("WDS Ignore SSID", booleanView(&card->wdsIgnoreSsid), NO_GROUP);
}

// Called for Atheros cards alone; the tabs edit members that the other cards' windows leave
// untouched.
void addAtherosTabs(IObjectWindow* w, WirelessInterface* card)
{
    w->addTab("Tandrel");
    w->addView("Enable Tandrel", booleanView(&card->tandrel), NO_GROUP);
    w->addView("Enable Polling", booleanView(&card->polling), NO_GROUP);
    w->addView("Framer Policy", enumView(&card->framerPolicy, createEnum(FRAMER_POLICIES)), NO_GROUP);
    w->addView("Framer Limit", numberView(&card->framerLimit, 10, FRAMER_MIN, FRAMER_MAX, "", false), NO_GROUP);

    w->addTab("Tx Power");
    IView* mode = enumView(&card->txPowerMode, createEnum(TX_POWER_MODES));
    // Two groups hang on the same mode row, one for the common power and one for the frame of
    // separate powers.
    unsigned int one = conditionOn(w, mode, oneTxPower);
    unsigned int perRate = conditionOn(w, mode, perRateTxPowers);
    w->addView("Tx Power Mode", mode, NO_GROUP);
    w->addView("Tx Power", integerUnitView(&card->txPower, TX_POWER_MIN, TX_POWER_MAX, "dBm"), one);
    // The frame and the rows within it carry the same group, so they come and go together.
    w->addFrame("Tx Powers", PER_RATE_COLUMNS, perRate);
    // The rate code is the index into txPowers. The codes run 0 to 3 and 8 to 15, so the array
    // needs 16 places, of which 4 to 7 get no row. A new code in the table also needs a place in
    // the array.
    for (const MapEntry* rate = RATE_CODES; rate->name; ++rate)
        w->addView(rate->name, integerUnitView(&card->txPowers[rate->value], TX_POWER_MIN, TX_POWER_MAX, "dBm"),
                   perRate);
    w->addBreak();
}

// Adds the station's rows and the access point's rows to the same tab. Some fields, such as the
// band and the noise floor, have a row in each group; as no mode belongs to both groups, they are
// never seen twice.
void addStatusTabs(IObjectWindow* w, WirelessInterfaceStatus* status, const Groups& g)
{
    createStatusTab(w, status);
    // Belongs to no group, so the state can be read in each mode, including those that hide the
    // rows below.
    w->addView("Status", shownThrough(&status->statusCode, enumConvertor(createEnum(STATUS_CODES))), NO_GROUP);
    // A station's view of its link.
    unsigned int s = g.station;
    w->addView("Band", roEnum(&status->band, PLAIN_BAND_NAMES), s);
    w->addView("Frequency", roNumberView(&status->frequency, 10, "MHz"), s);
    // The first element stands before the slash here, while the signal strengths and the CCQ below
    // put element 1 first and element 0 second. Keep the index order of each pair when changing
    // these rows.
    w->addView("Tx/Rx Rate", shownPair(roEnum(&status->rates[0], RATE_CODES), roEnum(&status->rates[1], RATE_CODES)),
               s);
    w->addView("SSID", roText(&status->ssid), s);
    w->addView("BSSID", roOptMACAddressView(&status->bssid), s);
    w->addView("Radio Name", roText(&status->radioName), s);
    // Only the second half has the unit, so the row doesn't show dBm twice.
    w->addView(
        "Tx/Rx Signal Strength",
        shownPair(roIntegerView(&status->signalStrengths[1], ""), roIntegerView(&status->signalStrengths[0], "dBm")),
        s);
    w->addView("Noise Floor", roIntegerView(&status->noiseFloor, "dBm"), s);
    w->addView("Signal To Noise", roIntegerView(&status->signalToNoise, "dB"), s);
    w->addView("Tx/Rx CCQ", shownPair(roNumberView(&status->ccq[1], 10, ""), roNumberView(&status->ccq[0], 10, "%")),
               s);
    w->addView("Overall Tx CCQ", roNumberView(&status->overallTxCcq, 10, "%"), s);
    w->addView("Ack. Timeout", roNumberView(&status->ackTimeout, 10, "us"), s);
    w->addView("Quendrix Version", roText(&status->softwareVersion), s);
    w->addBreak();
    w->addView("Last IP", readOnlyView(ipAddressView(&status->lastIp, true)), s);
    w->addView("WDS Link", roBoolean(&status->wdsLink), s);
    w->addView("Compression", roBoolean(&status->compression), s);
    // An access point's.
    unsigned int ap = g.accessPoint;
    // New views over the same fields as the station's rows, because a view is placed in one group.
    w->addView("Band", roEnum(&status->band, PLAIN_BAND_NAMES), ap);
    w->addView("Frequency", roNumberView(&status->frequency, 10, "MHz"), ap);
    w->addView("Registered Clients", roNumberView(&status->registeredClients, 10, ""), ap);
    w->addView("Authenticated Clients", roNumberView(&status->authenticatedClients, 10, ""), ap);
    w->addBreak();
    w->addView("Overall Tx CCQ", roNumberView(&status->overallTxCcq, 10, "%"), ap);
    w->addView("Ack. Timeout", roNumberView(&status->ackTimeout, 10, "us"), ap);
    w->addBreak();
    w->addView("Noise Floor", roIntegerView(&status->noiseFloor, "dBm"), ap);

    // All rows of this tab are in the station group, so the tab has nothing to show in the access
    // point modes.
    w->addTab("Advanced Status");
    // The three numbers of `framing` are the mode, the limit and the current size, in that order.
    w->addView("Framing Mode", roEnum(&status->framing[0], FRAMING_MODES), s);
    w->addView("Framing Limit", roNumberView(&status->framing[1], 10, ""), s);
    w->addView("Framing Current Size", roNumberView(&status->framing[2], 10, ""), s);
    w->addBreak();
    w->addView("Tandrel", roBoolean(&status->tandrel), s);
    w->addView("Polling", roBoolean(&status->polling), s);
    w->addBreak();
    w->addView("Noise Floor", roIntegerView(&status->noiseFloor, "dBm"), s);
}

void addCompressionTab(IObjectWindow* w, WirelessInterfaceStatus* status)
{
    w->addTab("Compression Status");
    // Six numbers in two runs of three: a pair of frame counts and a percentage at 0 to 2, then a
    // pair of byte counts and a percentage at 3 to 5.
    unsigned int* second = status->lastSecond;
    w->addView("1s Frames",
               shownPair(shownThrough(&second[0], decimalConvertor()), shownThrough(&second[1], decimalConvertor())),
               NO_GROUP);
    w->addView("1s Compressed Frames", roNumberView(&second[2], 10, "%"), NO_GROUP);
    w->addView("1s Bytes",
               shownPair(shownThrough(&second[3], bytesConvertor()), shownThrough(&second[4], bytesConvertor())),
               NO_GROUP);
    w->addView("1s Length Of Original", roNumberView(&second[5], 10, "%"), NO_GROUP);
    // The totals go through the big convertors, the one-second counts through the plain ones. A
    // convertor reads its value through an untyped pointer, so it has to fit the type of the field
    // it is given.
    w->addView("Total Frames",
               shownPair(shownThrough(&status->totalFrames[0], bigDecimalConvertor()),
                         shownThrough(&status->totalFrames[1], bigDecimalConvertor())),
               NO_GROUP);
    w->addView("Total Compressed Frames", roNumberView(&status->totalCompressedFrames, 10, "%"), NO_GROUP);
    w->addView("Total Bytes",
               shownPair(shownThrough(&status->totalBytes[0], bigBytesConvertor()),
                         shownThrough(&status->totalBytes[1], bigBytesConvertor())),
               NO_GROUP);
    w->addView("Total Length Of Original", roNumberView(&status->totalLengthOfOriginal, 10, "%"), NO_GROUP);
}

} // namespace

// The order of the steps matters: the band list is filled before the band row copies it, the mode
// row and its groups exist before the tabs that use them, and the status record is held until its
// last tab is built.
IBase* WirelessInterface::createWindow(IBase* parent)
{
    // Before its record arrives the hardware's band bits are all set.
    WirelessHardwareInfo* record = hardware ? static_cast<WirelessHardwareInfo*>(hardware->object()) : nullptr;
    // Rewrites the card's own list, even if no window results. With all bits set an Atheros card
    // gets ten bands, 100 among them, and marks of 7; other cards get the single band "2.4GHz" and
    // marks of 1.
    unsigned int marks = buildBandList(cardType, record ? record->bands : 0xFFFFFFFFu, bandList);
    bool atheros = isAtherosCard(cardType);
    IObjectWindow* w = createObjectWindow(parent, this, true);
    if (!w)
        return nullptr;
    // Created well before it is placed on the wireless tab, because the groups need the view
    // first.
    IView* mode = enumView(&this->mode, createEnum(MODES));
    Groups g;
    g.a = conditionOn(w, mode, modeA);
    g.station = conditionOn(w, mode, stationMode);
    g.accessPoint = conditionOn(w, mode, accessPointMode);

    createGeneralTab(w, this, false);
    w->addView("MAC Address", macAddressView(&macAddress, false), NO_GROUP);
    w->addView("ARP", enumView(&arp, createArpsEnum()), NO_GROUP);
    w->addBreak();
    // Without a hardware record the three rows are left out, and this window doesn't gain them
    // later: the test is made once.
    if (record) {
        // The rows below point into the record, so the window is given the object along with them.
        w->addObject(record);
        w->addView("Firmware", roTextView(&record->firmware, stringConvertor(0, ANY), 12, 0), NO_GROUP);
        w->addView("Chip Info", roTextView(&record->chipInfo, stringConvertor(0, ANY), 10, 2), NO_GROUP);
        w->addView("PCI Info", roText(&record->pciInfo), NO_GROUP);
    }

    addWirelessTab(w, this, g, mode);
    addDataRatesTab(w, this, marks);
    // A missing record counts as hardware that doesn't calibrate, and the test also keeps a null
    // pointer from being read.
    addAdvancedTab(w, this, g, atheros, record && record->calibration);
    addWdsTab(w, this);
    if (atheros)
        addAtherosTabs(w, this);

    // Each window gets a status record of its own. It is held here so that it can't go away
    // between the steps that build tabs on it.
    WirelessInterfaceStatus* status = new WirelessInterfaceStatus;
    status->acquire();
    addStatusTabs(w, status, g);
    // This tab is a component of its own that works on the record's ratePowers, so it too has to
    // be added before the local hold ends.
    if (atheros)
        w->addComponent(createRatePowerTab("Tx Powers", &status->ratePowers));
    // Unlike the band bits, a missing record is not taken as having everything here: no record, no
    // compression tab.
    if (record && (record->capabilities & COMPRESSION_STATISTICS))
        addCompressionTab(w, status);
    // Ends the local hold; the window's parts now keep the record alive. The status must not be
    // used in this method after this point.
    status->release();

    createTrafficTab(w, this);
    // Each button calls a method of this card, so the tools it opens work on the interface shown
    // in the window.
    w->addButton("Scan...", createListener(this, &WirelessInterface::onScan));
    w->addButton("Freq. Usage...", createListener(this, &WirelessInterface::onFrequencyUsage));
    w->addButton("Align...", createListener(this, &WirelessInterface::onAlign));
    w->addButton("Sniff...", createListener(this, &WirelessInterface::onSniff));
    w->addButton("Snooper...", createListener(this, &WirelessInterface::onSnoop));
    w->finish();
    return w;
}

// Opens the card's tool of the given kind. `kind` is used as an index without a check, so it must
// be a valid place in `producers`.
void WirelessInterface::openTool(ToolKind kind, bool start)
{
    ToolProducer* producer = producers[kind];
    // A kind without a producer is passed over silently and no window opens.
    if (!producer)
        return;
    // Has to come before openWindow, so that the request to start is already set when the tool's
    // window is being opened. Without `start` the producer is opened as it is.
    if (start)
        producer->armStartOnOpen();
    openWindow(producer, nullptr);
}

WAVOR2_END

/*
 * Holds the constant tables that give numeric wireless settings their display names, in two
 * shapes. A pair table states the value beside each name, so its values may have gaps and its rows
 * may stand in any order. A null-ended list stores no value: the position of a name, counted from
 * 0, is its value. Including the header matters beyond the types: a const array at namespace scope
 * is private to its source file unless an extern declaration comes first, and the header supplies
 * that. The pair tables' lengths are written both here and in the header, and valueNames takes its
 * count from that array type, so both change together.
 */
#include "plugins/wavor4/wireless_names.h"

PLUGIN_BEGIN

const enumpair INTERFACE_MODES[9] = {{0, "station"},   {6, "station wds"},          {1, "ap bridge"},
                                     {2, "bridge"},    {3, "alignment only"},       {4, "tandrel dual slave"},
                                     {5, "wds slave"}, {8, "station pseudobridge"}, {9, "station pseudobridge clone"}};

// Positions and values agree only up to row 10. Row 11 holds 100, row 12 holds 101 and row 13
// holds 102, which is why this is a pair table and not a list. A new row needs its own value and a
// larger count here and in the header.
const enumpair BANDS[14] = {{0, "2.4GHz-B"},       {1, "5GHz"},         {2, "5GHz-turbo"},  {3, "2.4GHz-B/G"},
                            {4, "2.4GHz-G-turbo"}, {5, "5GHz-10MHz"},   {6, "5GHz-5MHz"},   {7, "2GHz-10MHz"},
                            {8, "2GHz-5MHz"},      {9, "5GHz-a/n"},     {10, "2GHz-b/g/n"}, {100, "2.4GHz-only-G"},
                            {101, "2GHz-only-N"},  {102, "5GHz-only-N"}};

// The values fall into separate ranges: 0 to 3, 100 to 103, and 200. A list would need 201 places
// to reach the last one, while the pairs need nine rows.
const enumpair INTERFACE_STATUS[9] = {
    {0, "disabled"},     {1, "searching for network"},     {2, "connected to ess"},
    {3, "initializing"}, {100, "searching for frequency"}, {101, "detecting radar"},
    {102, "running ap"}, {103, "tkip countermeasures"},    {200, "tandrel-dual slave"}};

// Names only the two ends of the unsigned 32-bit range. The u suffix keeps the constant plainly
// unsigned; read as a signed 32-bit number the same bits would be -1. The values between the two
// have no row.
const enumpair ACK_TIMEOUT_NAMES[2] = {{0, "indoors"}, {0xFFFFFFFFu, "dynamic"}};

// Value 1 has no row. The four names carry the same values as their positions in FRAMING_MODES,
// for instance 3 for "exact size" in both, so a renumbering of one has to be weighed against the
// other.
const enumpair FRAMER_POLICIES[4] = {{0, "none"}, {2, "best fit"}, {3, "exact size"}, {4, "dynamic size"}};

// The rows run mostly by name and not by number: armenia (51) stands before australia (36). A
// lookup must therefore scan the rows, since a binary search on the value would miss some.
// valueNames keeps this order. The last seven values, 61441 to 61447, lie far above any
// three-digit country code and so cannot collide with one. A count larger than the number of rows
// would compile and leave zeroed rows at the end.
const enumpair COUNTRIES[116] = {{0, "no_country_set"},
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
                                 {891, "serbia"},
                                 {61441, "us 5.8 direct"},
                                 {61442, "uk 5.8 fixed"},
                                 {61443, "germany 5.8 fixed p-p"},
                                 {61444, "germany 5.8 fixed ap"},
                                 {61445, "us 2.4 crossroads"},
                                 {61446, "norway 5.8 p-p"},
                                 {61447, "brazil-922"}};

// As in each list below, the position is the value: "regulatory domain" is 2. A name put in the
// middle would renumber those after it, so new names belong just before the null, which marks the
// end because no length is declared.
const char* const FREQUENCY_MODES[] = {"superchannel", "manual txpower", "regulatory domain", nullptr};
// "antenna a" is value 1 because one entry stands before it. That first entry has to stay, or the
// four names after it would each move down by one.
const char* const ANTENNA_MODES[] = {"", "antenna a", "antenna b", "tx-a/rx-b", "rx-a/tx-b", nullptr};
// Runs from the highest power to the lowest, so a larger value means less power: 0 is 200mW and 2
// is 30mW.
const char* const PRISM_CARD_TYPES[] = {"200mW", "100mW", "30mW", nullptr};
const char* const DFS_MODES[] = {"none", "no radar detect", "radar detect", nullptr};
const char* const PROPRIETARY_EXTENSIONS[] = {"pre-2.9.25", "post-2.9.25", nullptr};
const char* const WMM_SUPPORT[] = {"disabled", "enabled", "required", nullptr};
const char* const RATE_SELECTION[] = {"default", "configured", nullptr};
const char* const B_RATES[] = {"1Mbps", "2Mbps", "5.5Mbps", "11Mbps", nullptr};
// Positions start again from 0 in this list, so a rate's position means nothing without knowing
// its list: 1 is 9Mbps here and 2Mbps in B_RATES.
const char* const AG_RATES[] = {"6Mbps", "9Mbps", "12Mbps", "18Mbps", "24Mbps", "36Mbps", "48Mbps", "54Mbps", nullptr};
// "disabled" is 2 here but 0 in WMM_SUPPORT, while "enabled" is 1 in both, so the two settings
// cannot share one list.
const char* const PERIODIC_CALIBRATION[] = {"default", "enabled", "disabled", nullptr};
const char* const PROTECTION_MODES[] = {"none", "rts cts", "cts to self", nullptr};
const char* const NOISE_IMMUNITY[] = {"none", "client mode", "ap and client mode", nullptr};
const char* const PREAMBLE_MODES[] = {"long", "short", "both", nullptr};
// "long" is 1 here and 0 in PREAMBLE_MODES; the two lists are not interchangeable.
const char* const GUARD_INTERVALS[] = {"any", "long", nullptr};
const char* const EXTENSION_CHANNELS[] = {"disabled", "above control", "below control", nullptr};
const char* const AMPDU_PRIORITIES[] = {"0", "1", "2", "3", "4", "5", "6", "7", nullptr};
// The number in each name equals its position, so "MCS 15" is value 15 and the null sits at index
// 16.
const char* const MCS[] = {"MCS 0", "MCS 1",  "MCS 2",  "MCS 3",  "MCS 4",  "MCS 5",  "MCS 6",  "MCS 7", "MCS 8",
                           "MCS 9", "MCS 10", "MCS 11", "MCS 12", "MCS 13", "MCS 14", "MCS 15", nullptr};
// The entry at index 1 holds the place that keeps "best fit" at 2, "exact size" at 3 and "dynamic
// size" at 4, the values FRAMER_POLICIES states outright.
const char* const FRAMING_MODES[] = {"none", "", "best fit", "exact size", "dynamic size", nullptr};
const char* const TX_POWER_MODES[] = {"default", "all rates fixed", "card rates", "manual", nullptr};

PLUGIN_END

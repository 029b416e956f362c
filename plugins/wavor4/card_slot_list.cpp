// The slots every card map shows, built anew for each card map so that no
// two maps share a slot object: the wireless settings behind the simple
// and advanced modes, the data rates, the advanced and HT settings, the
// WDS slots, the Tandrel settings and transmit powers of the Atheros
// cards, the status bar and panes, the compression status, the tool
// buttons and the reset command.
#include "plugins/wavor4/card_slots.h"
#include "plugins/wavor4/condition_rows.h"
#include "plugins/wavor4/condition_tests.h"
#include "plugins/wavor4/mode_toggle.h"
#include "plugins/wavor4/scan_list_convertor.h"
#include "plugins/wavor4/tx_power_field.h"
#include "plugins/wavor4/slot_setters.h"
#include "plugins/wavor4/tool_producers.h"
#include "plugins/wavor4/slot_rows.h"
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"
#include "plugins/wavor4/wireless_names.h"

PLUGIN_BEGIN

namespace {

const unsigned int PROFILES_PATH[] = {88, 14, HOST_PATH_END};
const unsigned int NO_FIELD = 0xFFFFFFFFu;
const unsigned int SET_LAYOUT = 4;
// The host's enumeration flags (their effect is the host's).
const unsigned char FIRST_ENUM_FLAG = 1;
const unsigned char SECOND_ENUM_FLAG = 2;
const unsigned char THIRD_ENUM_FLAG = 4;
const unsigned int ADVANCED_MODE = 1;
// The bands under which the "HT MCS" deck has a pane: the two N bands and their "only" forms.
const unsigned int N_BANDS[] = {9, 10, 101, 102};
// The modes that get the station pane in "Status"; "Advanced Status" has a pane for these modes
// alone.
const unsigned int STATION_MODES[] = {0, 6, 8, 9};
// The same three values that the "ap" condition tests for, so a mode added here belongs in that
// test too.
const unsigned int ACCESS_POINT_MODES[] = {1, 5, 2};
const unsigned int CMD_RESET = 0xFE0016;
const unsigned int NO_STATUS = 4;
const unsigned int NO_BAND = 0xFFFFFFFFu;
const unsigned int MOST_STATIONS = 2007;
const unsigned int TX_POWER_FIELD = 0x8B0;
const unsigned int TX_POWER_RATES = 16;
const unsigned int DISCONNECT_INTERVAL_SETTING = 100;
const int LEAST_TX_POWER = -30;
const int MOST_TX_POWER = 30;
const int LEAST_NOISE_FLOOR = -128;
const int MOST_NOISE_FLOOR = 127;
const unsigned int NOISE_FLOOR_UNSET = 5555; // as the device's contract gives it, outside its bounds

// Returns the slot it was given, so that making a slot and setting its field can be nested in one
// expression.
template <class S> S& u32(S& slot, unsigned int field)
{
    slot.id(nv::u32_id(field));
    return slot;
}

// The slot keeps the address of the names, not a copy, so they must live as long as the slot does.
WAVOR4_MAKER SEnum& choice(const char* caption, unsigned int field, CEnum& names)
{
    SEnum& slot = u32(senum(caption), field);
    slot.enumeration = &names;
    return slot;
}

WAVOR4_MAKER SString& text(const char* caption, unsigned int field)
{
    SString& slot = sstring(caption);
    slot.id(nv::string_id(field));
    return slot;
}

// A deck showing one pane for each of the values.
SDeck& deck(const char* caption, const char* switchSlot, const unsigned int* values, unsigned int count, SlotList& pane)
{
    // Each value is given the same pane, so the slots in it are made once however many values show
    // it. A value of the switch slot that is not in the list has no pane.
    SDeck& slot = sdeck(caption);
    slot.switchSlot = switchSlot;
    for (unsigned int i = 0; i < count; ++i)
        slot.add(values[i], pane);
    return slot;
}

// The pane belongs to the value 1 of "umode" alone, so everything put in such a deck is tied to
// the advanced mode.
SDeck& advancedDeck(const char* caption, SlotList& pane)
{
    const unsigned int advanced[] = {ADVANCED_MODE};
    return deck(caption, "umode", advanced, 1, pane);
}

// The B and A/G rate sets hang on "bmode" and "agmode", which look at the card's "bands" and also
// refer to the "rate" condition on the "Rate" slot made here. Renaming "Rate" therefore needs the
// same change in the condition table.
SDeck& dataRates()
{
    static constexpr SlotRow ROWS[] = {
        namesRow(Made::Choice, "Rate", 0x838, RATE_SELECTION).enumFlag(FIRST_ENUM_FLAG),
        namesRow(Made::LaidOutSet, "Supported Rates B", 0x7D8, B_RATES).when("bmode"),
        namesRow(Made::LaidOutSet, "Supported Rates A/G", 0x7DA, AG_RATES).when("agmode"),
        namesRow(Made::LaidOutSet, "Basic Rates B", 0x7D9, B_RATES).when("bmode"),
        namesRow(Made::LaidOutSet, "Basic Rates A/G", 0x7DB, AG_RATES).when("agmode"),
    };
    SlotList& pane = slotList();
    addRows(pane, ROWS);
    return advancedDeck("Data Rates", pane);
}

// The Atheros cards' own advanced settings, made only for them.
void addAtherosAdvanced(SlotList& pane)
{
    // The casts carry a negative bound in an unsigned parameter: -128 travels as 4294967168, the
    // same 32 bits. Two slots start outside their bounds, the noise floor at 5555 and the
    // fragmentation threshold at 0; both are optional values. "Calibration Interval" depends on
    // the "cal" condition, which tests "Periodic Calibration" by its caption.
    static constexpr SlotRow ROWS[] = {
        heldRow(), // ack timeout
        integerRow("Noise Floor Threshold", 0x816)
            .bounded(static_cast<unsigned int>(LEAST_NOISE_FLOOR), MOST_NOISE_FLOOR)
            .with(OPTIONAL_VALUE)
            .startingAt(NOISE_FLOOR_UNSET),
        namesRow(Made::Choice, "Periodic Calibration", 0x839, PERIODIC_CALIBRATION),
        slotRow(Made::Interval, "Calibration Interval", 0x83F).bounded(1, 10000).when("cal"),
        numberRow("Burst Time", 0x836).with(OPTIONAL_VALUE).unit("us"),
        numberRow("Hw. Retries", 0x8D6).bounded(0, 15),
        numberRow("Hw. Fragmentation Threshold", 0x8DB).with(OPTIONAL_VALUE).bounded(256, 3000).startingAt(0),
        namesRow(Made::Choice, "Hw. Protection Mode", 0x8DD, PROTECTION_MODES),
        numberRow("Hw. Protection Threshold", 0x8DC).bounded(0, 65535),
        numberRow("Frame Lifetime", 0x8D8),
        namesRow(Made::Choice, "Adaptive Noise Immunity", 0x8DA, NOISE_IMMUNITY),
        separatorRow(),
        namesRow(Made::Choice, "Preamble Mode", 0x83C, PREAMBLE_MODES).enumFlag(FIRST_ENUM_FLAG | SECOND_ENUM_FLAG),
    };
    // The timeout can be one of the named values or a plain number, which is why the enumeration
    // also gets a number slot for other values.
    SEnum& ackTimeout = choice("Ack Timeout", 0x7D6, valueNames(ACK_TIMEOUT_NAMES));
    ackTimeout.otherValues = &snumber(nullptr);
    ackTimeout.postfix = "us";
    addRows(pane, ROWS, {ackTimeout});
}

// The pane is built from two tables so that the Atheros settings can go between them; for other
// cards the second table follows the first directly.
SDeck& advanced(bool atheros)
{
    static constexpr SlotRow FIRST[] = {
        textRow("Area", 0x8B2).with(OPTIONAL_VALUE),
        numberRow("Max Station Count", 0x7F9).bounded(1, MOST_STATIONS).when("ap"),
    };
    static constexpr SlotRow LAST[] = {
        flagRow("Allow Shared Key", 0x8C0),
        heldRow(), // clone MAC
        separatorRow(),
        slotRow(Made::Interval, "Disconnect Timeout", 0x83A).intervalProperty(DISCONNECT_INTERVAL_SETTING),
        heldRow(), // retry
        separatorRow(),
        numberRow("Update Stats Interval", 0x89B).with(OPTIONAL_VALUE).bounded(10, 18000).startingAt(0).unit("s"),
    };
    SlotList& pane = slotList();
    addRows(pane, FIRST);
    if (atheros)
        addAtherosAdvanced(pane);
    // Only the clone address depends on "stab", which tests "Mode" for 9; the retry time is held
    // to 10 to 1000 ms in each mode.
    SMACAddress& cloneMac = smacAddress("Station Bridge Clone MAC");
    cloneMac.id(nv::raw_id(0x8C2));
    SNumber& retry = snumber("On Fail Retry Time");
    retry.id(nv::u32_id(0x83B), 10);
    addRows(pane, LAST, {when(optionalSlot(cloneMac), "stab"), unit(bounded(retry, 10, 1000), "ms")});
    return advancedDeck("Advanced", pane);
}

// Two conditions work at different levels here. "N" tests the card's "hwtype" and governs the tab,
// while "Nmode" tests the chosen "Band" and governs single settings, so an N card set to another
// band keeps its tab and chains but not the AMSDU, guard interval, extension channel and priority
// settings. The two MCS sets depend on "rate" and, through their deck, on the band.
void addHt(SlotList& list)
{
    static constexpr SlotRow ROWS[] = {
        tabRow("HT").when("N"),
        heldRow(), // tx chains
        heldRow(), // rx chains
        separatorRow(),
        numberRow("HT AMSDU Limit", 0x8DE).bounded(0, 8192).when("Nmode"),
        numberRow("HT AMSDU Threshold", 0x8DF).bounded(0, 8912).when("Nmode"),
        separatorRow().when("Nmode"),
        namesRow(Made::Choice, "HT Guard Interval", 0x8CF, GUARD_INTERVALS).when("Nmode"),
        namesRow(Made::Choice, "HT Extension Channel", 0x8D0, EXTENSION_CHANNELS).when("Nmode"),
        heldRow(), // AMPDU priorities
        heldRow(), // the MCS deck
    };
    static constexpr SlotRow MCS_ROWS[] = {
        namesRow(Made::Set, "HT Supported MCS", 0x8D1, MCS).when("rate"),
        namesRow(Made::Set, "HT Basic MCS", 0x8D2, MCS).when("rate"),
    };
    // The two chain slots differ in field and in the flag: false for transmit, true for receive.
    ChainSetSlot& txChains = chainSetSlot("HT Tx Chains", false);
    txChains.id(nv::u32_id(0x8D4), NO_FIELD);
    ChainSetSlot& rxChains = chainSetSlot("HT Rx Chains", true);
    rxChains.id(nv::u32_id(0x8D5), NO_FIELD);
    // Made before the table: its names come before the table's.
    SSet& priorities = sset("HT AMPDU Priorities");
    priorities.id(nv::u32_id(0x8CE), NO_FIELD);
    priorities.enumeration = &cenum(AMPDU_PRIORITIES);
    priorities.layout = SET_LAYOUT;
    SlotList& mcs = slotList();
    addRows(mcs, MCS_ROWS);
    // The held slots fill the heldRow places of ROWS in the order given, so both lists must change
    // together. The 4 is the length of N_BANDS; a band added there without raising it would get no
    // pane.
    addRows(list, ROWS, {txChains, rxChains, when(priorities, "Nmode"), deck("HT MCS", "Band", N_BANDS, 4, mcs)});
}

// "Tx Power Mode" decides which power setting applies: 1 or 2 leads to the single "Tx Power"
// through "fixpower", 3 to the list "Tx Powers" through "manpower". The current powers follow
// "Mode" instead, through "regwir". The lower bound of -30 dBm travels as the unsigned 4294967266.
SDeck& txPower()
{
    static constexpr SlotRow ROWS[] = {
        namesRow(Made::Choice, "Tx Power Mode", 0x8AF, TX_POWER_MODES),
        integerRow("Tx Power", 0x7D7)
            .bounded(static_cast<unsigned int>(LEAST_TX_POWER), MOST_TX_POWER)
            .unit("dBm")
            .when("fixpower"),
        heldRow(), // the user's powers
        heldRow(), // the card's current powers
    };
    // The user's powers go through the pairs of rate and power on the
    // wire; the card's current powers are a plain list.
    TxPowerSlot& powers = txPowerSlot("Tx Powers");
    powers.id(nv::u32_array_id(TX_POWER_FIELD));
    powers.countProperty = TX_POWER_RATES;
    powers.field(new TxPowerField);
    TxPowerSlot& current = txPowerSlot("Current Tx Powers");
    current.id(nv::u32_array_id(0xC4E));
    // These are the powers the card reports, so they can be looked at but not edited.
    current.readOnly = true;
    SlotList& pane = slotList();
    addRows(pane, ROWS, {when(powers, "manpower"), when(current, "regwir")});
    return advancedDeck("Tx Power", pane);
}

// Called for Atheros cards only. The transmit power deck is the last row, so it comes after the
// framer settings, and other cards get no "Tx Power Mode" slot at all.
void addTandrel(SlotList& list)
{
    static constexpr SlotRow ROWS[] = {
        tabRow("Tandrel"),
        flagRow("Enable Tandrel", 0x807),
        flagRow("Enable Polling", 0x809).when("ap"),
        flagRow("Disable CSMA", 0x817).when("ap"),
        heldRow(), // framer policy
        numberRow("Framer Limit", 0x89D).bounded(100, 4000).when("ap"),
        heldRow(), // tx power
    };
    // Made ahead of the call below, so this slot and its names exist before those of the transmit
    // power deck.
    SEnum& framerPolicy = when(choice("Framer Policy", 0x89C, valueNames(FRAMER_POLICIES)), "ap");
    addRows(list, ROWS, {framerPolicy, txPower()});
}

SStatusBar& statusBar()
{
    SEnum& status = choice(nullptr, 0xC1C, valueNames(INTERFACE_STATUS));
    // Gives the bar a defined state to start from before a status has been read.
    status.defaultValue = NO_STATUS;
    SStatusBar& bar = sstatusBar(nullptr);
    bar.add(reported(status));
    return bar;
}

// The maker passed as kind sets the slot type of both parts, such as snumber or sinteger. Both
// must be u32 fields, and the first one stands on the left: for the signal strength that is 0xC44
// for Tx, then 0xC21 for Rx, although the numbers run the other way.
template <class S>
STuple& reportedPair(const char* caption, S& (*kind)(const char*), unsigned int first, unsigned int second)
{
    STuple& tuple = stuple(caption);
    addAll(tuple, {reported(u32(kind(nullptr), first)), reported(u32(kind(nullptr), second))});
    return reported(tuple);
}

// Builds one pane for the station modes and one for the access point modes, and lets "Mode"
// choose. Both panes have their own "Band" and "Frequency" slots on the same fields, 0xC23 and
// 0xC1D, so a field that changes must be changed in both tables.
SDeck& status()
{
    static constexpr SlotRow STATION[] = {
        namesRow(Made::Choice, "Band", 0xC23, BAND_NAMES).with(REPORTED).startingAt(NO_BAND),
        numberRow("Frequency", 0xC1D).with(REPORTED).unit("MHz"),
        heldRow(), // rates
        textRow("SSID", 0xC1F).with(REPORTED),
        slotRow(Made::Mac, "BSSID", 0xC20).with(REPORTED),
        textRow("Radio Name", 0xC3D).with(REPORTED).when("adv"),
        heldRow(), // signal strength
        integerRow("Noise Floor", 0xC55).with(REPORTED).unit("dBm"),
        integerRow("Signal To Noise", 0xC56).with(REPORTED).unit("dB"),
        heldRow(), // CCQ
        numberRow("Overall Tx CCQ", 0xC4B).with(REPORTED).unit("%"),
        numberRow("Ack. Timeout", 0xC27).with(REPORTED).unit("us"),
        textRow("Quendrix Version", 0xC3E).with(REPORTED),
        separatorRow(),
        slotRow(Made::Address, "Last IP", 0xC45).with(REPORTED),
        flagRow("WDS Link", 0xC48).with(REPORTED),
        flagRow("Compression", 0xC50).with(REPORTED),
        flagRow("WMM Enabled", 0xC86).with(REPORTED),
    };
    // The client counts are found only in this pane, while the SSID, BSSID, signal and per-link
    // values are found only in the station's.
    static constexpr SlotRow ACCESS_POINT[] = {
        namesRow(Made::Choice, "Band", 0xC23, BAND_NAMES).with(REPORTED).startingAt(NO_BAND),
        numberRow("Frequency", 0xC1D).with(REPORTED).unit("MHz"),
        numberRow("Registered Clients", 0xC26).with(REPORTED),
        numberRow("Authenticated Clients", 0xC52).with(REPORTED),
        separatorRow(),
        numberRow("Overall Tx CCQ", 0xC4B).with(REPORTED).unit("%"),
        numberRow("Ack. Timeout", 0xC27).with(REPORTED).unit("us"),
        separatorRow(),
        integerRow("Noise Floor", 0xC55).with(REPORTED).unit("dBm"),
    };
    STuple& ccq = reportedPair("Tx/Rx CCQ", snumber, 0xC49, 0xC4A);
    ccq.postfix = "%";
    STuple& strength = reportedPair("Tx/Rx Signal Strength", sinteger, 0xC44, 0xC21);
    strength.postfix = "dBm";
    // Put together by hand because the rates are texts, while reportedPair gives both parts a u32
    // field.
    STuple& rates = stuple("Tx/Rx Rate");
    addAll(rates, {reported(text(nullptr, 0xC1E)), reported(text(nullptr, 0xC22))});

    SlotList& station = slotList();
    // The places follow this list and not the order in which the slots were made: the rates were
    // made last but fill the first held row.
    addRows(station, STATION, {reported(rates), strength, ccq});
    SlotList& accessPoint = slotList();
    addRows(accessPoint, ACCESS_POINT);

    SDeck& panes = sdeck("Status");
    panes.switchSlot = "Mode";
    // Modes 0, 6, 8 and 9 share the station pane and 1, 5 and 2 the access point pane; a mode in
    // neither list, such as 3, has no pane.
    for (unsigned int mode : STATION_MODES)
        panes.add(mode, station);
    for (unsigned int mode : ACCESS_POINT_MODES)
        panes.add(mode, accessPoint);
    return panes;
}

// These values are shown in the station modes only, as the deck has no pane for the access point
// modes. The 4 is the length of STATION_MODES and must follow it.
SDeck& advancedStatus()
{
    static constexpr SlotRow ROWS[] = {
        namesRow(Made::Choice, "Framing Mode", 0xC46, FRAMING_MODES).with(REPORTED),
        numberRow("Framing Limit", 0xC47).with(REPORTED),
        numberRow("Framing Current Size", 0xC4C).with(REPORTED),
        separatorRow(),
        flagRow("Tandrel", 0xC3B).with(REPORTED),
        flagRow("Polling", 0xC4D).with(REPORTED),
        flagRow("CSMA Disabled", 0xC57).with(REPORTED),
    };
    SlotList& pane = slotList();
    addRows(pane, ROWS);
    return deck("Advanced Status", "Mode", STATION_MODES, 4, pane);
}

// Both parts must be of the same slot type, and part0 stands on the left. The pair as a whole
// depends on "compr", so the parts need no condition of their own.
template <class S> STuple& compressionPair(const char* caption, S& part0, S& part1)
{
    STuple& tuple = stuple(caption);
    addAll(tuple, {reported(part0), reported(part1)});
    return when(reported(tuple), "compr");
}

// The counterpart of u32 for the running totals, whose fields are 64 bits wide; a total read
// through a u32 field would name a different kind of field and not find it.
template <class S> S& u64(S& slot, unsigned int field)
{
    slot.id(nv::u64_id(field));
    return slot;
}

// Each held row is a pair of counts followed by its percentage. The pairs must be passed in the
// order of the held rows: frames, then bytes, for the last second, then the same for the totals.
// The tab and all its rows depend on "compr", so a card without that capability bit shows none of
// them.
void addCompression(SlotList& list)
{
    static constexpr SlotRow ROWS[] = {
        tabRow("Compression Status").when("compr"),
        heldRow(),
        numberRow("1s Compressed Frames", 0xBC2).with(REPORTED).unit("%").when("compr"),
        heldRow(),
        numberRow("1s Length Of Original", 0xBC3).with(REPORTED).unit("%").when("compr"),
        heldRow(),
        numberRow("Total Compressed Frames", 0xBC4).with(REPORTED).unit("%").when("compr"),
        heldRow(),
        numberRow("Total Length Of Original", 0xBC5).with(REPORTED).unit("%").when("compr"),
    };
    // The one-second pairs use 32-bit slots and fields and the totals 64-bit ones; the slot type
    // and the field type have to be changed together. In each pair the higher field number comes
    // first, as with 0xBB9 before 0xBB8.
    addRows(list, ROWS,
            {compressionPair("1s Frames", u32(sdecimal(nullptr), 0xBB9), u32(sdecimal(nullptr), 0xBB8)),
             compressionPair("1s Bytes", u32(sbytes(nullptr), 0xBBB), u32(sbytes(nullptr), 0xBBA)),
             compressionPair("Total Frames", u64(sbigDecimal(nullptr), 0xBBD), u64(sbigDecimal(nullptr), 0xBBC)),
             compressionPair("Total Bytes", u64(sbigBytes(nullptr), 0xBBF), u64(sbigBytes(nullptr), 0xBBE))});
}

// Only the function is stored here; it is given an object and answers with the producer of that
// object's tool window, so one button serves each interface of the map.
WAVOR4_MAKER SWindow& toolButton(const char* caption, IWindowProducer* (*producer)(IObject*))
{
    SWindow& button = swindow(caption);
    button.producer = producer;
    return button;
}

SDoit& resetConfiguration()
{
    SDoit& reset = sdoit("Reset Configuration");
    reset.command = CMD_RESET;
    // The command discards all settings of the interface, so the question is asked before it.
    reset.confirmation = "All the wireless interface settings will be lost! Do you want to continue?";
    return reset;
}

// Makes the named conditions that the rows and when() calls refer to. They find their slots by
// caption, so renaming "Tx Power Mode", "Rate" or "Periodic Calibration" needs the same change
// here. The rows with true in the eighth column serve slots made only for Atheros cards, which is
// why the atheros flag is passed along.
void addCardConditions(SlotList& list, bool atheros)
{
    static const ConditionRow FIRST[] = {
        {"fixpower", "Tx Power", "Tx Power Mode", isOneOrTwo, nullptr, 0, 1, true, nullptr, nullptr, nullptr},
        {"manpower", "Tx Power", "Tx Power Mode", isThree, nullptr, 0, 1, true, nullptr, nullptr, nullptr},
        {"regwir", nullptr, "Mode", isTransmittingMode, nullptr, 0, 1, true, nullptr, nullptr, nullptr},
    };
    // A row that refers to another condition comes after it: "bmode" and "agmode" after "rate",
    // and "cal" after "dcal". "dcal" tests "Periodic Calibration" for 0 together with the card's
    // own default in "defcal", and "cal" tests the same slot for 1, so the two slot tests never
    // pass at once. "N" and "nonN" are opposites on "hwtype", so a card falls under exactly one of
    // them.
    static const ConditionRow LAST[] = {
        {"ap", nullptr, "Mode", isOneTwoOrFive, nullptr, 0, 0, false, nullptr, nullptr, nullptr},
        {"stab", nullptr, "Mode", isNine, nullptr, 0, 0, false, nullptr, nullptr, nullptr},
        {"reg", nullptr, "Frequency Mode", isTwo, nullptr, 0, 0, false, nullptr, nullptr, nullptr},
        {"rate", nullptr, "Rate", isOne, nullptr, 0, 0, false, nullptr, nullptr, nullptr},
        {"dcal", nullptr, "Periodic Calibration", isZero, nullptr, 0, 0, true, "info", "defcal", firstByteIsOne},
        {"cal", nullptr, "Periodic Calibration", isOne, "dcal", 0, 0, true, nullptr, nullptr, nullptr},
        {"bmode", "info", "bands", hasBit0, "rate", 1, 0, false, nullptr, nullptr, nullptr},
        {"agmode", "info", "bands", firstByteMasks0A, "rate", 1, 0, false, nullptr, nullptr, nullptr},
        {"compr", "info", "wcaps", hasBit9, nullptr, 1, 0, false, nullptr, nullptr, nullptr},
        {"nonN", nullptr, "hwtype", isNotSeven, nullptr, 1, 0, false, nullptr, nullptr, nullptr},
        {"N", nullptr, "hwtype", isSeven, nullptr, 1, 0, false, nullptr, nullptr, nullptr},
        {"Nmode", nullptr, "Band", isNBand, nullptr, 0, 1, false, nullptr, nullptr, nullptr},
    };
    addConditions(list, FIRST, atheros);
    // The "adv" condition that many rows name is in neither table; it comes in here, between the
    // two groups.
    list.add(advancedModeCondition());
    addConditions(list, LAST, atheros);
}

} // namespace

// Builds the whole list in display order: the wireless settings, data rates and advanced decks,
// HT, WDS, Tandrel for Atheros cards, the status parts, compression, then the buttons. The
// conditions come last. Each call makes new slots, while the constant row tables are shared by all
// calls.
SlotList& buildCardSlots(bool atheros)
{
    static constexpr SlotRow ROWS[] = {
        heldRow(), // mode separator
        heldRow(), // mode toggle
        heldRow(), // the wireless tab
        textRow("Radio Name", 0x89A).when("adv"),
        heldRow(), // scan list
        heldRow(), // security profile
        separatorRow().when("adv"),
        namesRow(Made::Choice, "Frequency Mode", 0x8AC, FREQUENCY_MODES).when("adv"),
        heldRow(), // country
        namesRow(Made::Choice, "Antenna Mode", 0x834, ANTENNA_MODES).when("nonN").with(ATHEROS_ONLY),
        numberRow("Antenna Gain", 0x8AE).unit("dBi").when("adv"),
        separatorRow().when("adv"),
        namesRow(Made::Choice, "Prism Cardtype", 0x8A2, PRISM_CARD_TYPES).when("adv").with(PRISM_ONLY),
        namesRow(Made::Choice, "DFS Mode", 0x806, DFS_MODES).when("adv").with(ATHEROS_ONLY),
        namesRow(Made::Choice, "Proprietary Extensions", 0x840, PROPRIETARY_EXTENSIONS).when("adv").with(ATHEROS_ONLY),
        namesRow(Made::Choice, "WMM Support", 0x841, WMM_SUPPORT).when("adv").with(ATHEROS_ONLY),
        separatorRow(),
        slotRow(Made::Unit, "Default AP Tx Rate", 0x83D).with(OPTIONAL_VALUE).unit("bps"),
        slotRow(Made::Unit, "Default Client Tx Rate", 0x83E).with(OPTIONAL_VALUE).unit("bps"),
        separatorRow(),
        flagRow("Default Authenticate", 0x7EE),
        flagRow("Default Forward", 0x7EF).when("ap"),
        flagRow("Hide SSID", 0x802).when("ap"),
        flagRow("Compression", 0x8B4).when("compr"),
    };
    // The buttons appear in the order of this table, and each entry ties a caption to the function
    // that makes its window's producer.
    static const struct {
        const char* caption;
        IWindowProducer* (*producer)(IObject*);
    } TOOLS[] = {{"Scan...", scanProducer},
                 {"Freq. Usage...", frequencyUsageProducer},
                 {"Align...", alignmentProducer},
                 {"Sniff...", snifferProducer},
                 {"Snooper...", snooperProducer}};

    STab& wireless = stab("Wireless");
    wireless.firstTab = true;
    SNumberRangeList& scanList = snumberRangeList("Scan List");
    scanList.id(nv::u32_array_id(0x7F8));
    scanList.convertor(new ScanListConvertor);
    // The country's names come first, then the profiles', then the table's.
    SEnum& country = choice("Country", 0x8AD, valueNames(COUNTRIES));
    // Added with an or, so flags the slot already has are kept.
    country.enumFlags |= THIRD_ENUM_FLAG;
    // The profile names are not a fixed list but come from the objects at 88, 14, so they follow
    // the profiles that exist there.
    SEnum& profile = choice("Security Profile", 0x8B1, cenum(PROFILES_PATH));

    SlotList& list = slotList();
    // The six held slots fill the six held rows in order, whatever the order they were made in.
    // The last argument names the rows to leave out: an Atheros card drops the "Prism Cardtype"
    // row, and any other card drops the antenna mode, DFS, extensions and WMM rows.
    addRows(list, ROWS,
            {modeSeparator(), modeToggle(), wireless, optionalSlot(scanList), profile, when(country, "adv")},
            atheros ? PRISM_ONLY : ATHEROS_ONLY);
    // The braces are evaluated from left to right, so the data rates' slots and names are made
    // before the advanced ones.
    addAll(list, {dataRates(), advanced(atheros)});
    addHt(list);
    list.add(buildWdsSlots());
    // The transmit power settings live under this tab, so a card without it has none, and the
    // "fixpower" and "manpower" conditions have nothing to act on.
    if (atheros)
        addTandrel(list);
    addAll(list, {statusBar(), status(), advancedStatus()});
    addCompression(list);
    for (const auto& tool : TOOLS)
        list.add(toolButton(tool.caption, tool.producer));
    // The "sep" button stands between the tool buttons, which only open windows, and the reset,
    // which changes the device.
    addAll(list, {sbutton("sep", nullptr), resetConfiguration()});
    addCardConditions(list, atheros);
    return list;
}

PLUGIN_END

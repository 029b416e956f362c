// The dual-radio point-to-point interface of the "Wireless Tables" service
// (interface type 38): one card sends and another receives, each on its
// own band and frequency; the HT settings follow the sending band.
#include "plugins/host/field_predicates.h"
#include "plugins/wavor4/card_slots.h"
#include "plugins/wavor4/slot_rows.h"
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int TANDREL_DUAL_TYPE = 38;
const unsigned int COUNTERS_PATH[] = {88, 7, HOST_PATH_END};
const unsigned int RESET_COMMAND = 1;
const unsigned int FIRST_BAND = 1;
const unsigned int FIRST_FREQUENCY = 5180;
const unsigned char THIRD_ENUM_FLAG = 4; // the host's third enumeration flag
const unsigned char FLAG_BIT_4 = 4;      // a host flag bit; its effect is the host's
const unsigned int N_BANDS[] = {9, 10, 101, 102};

const char* const FRAMER_POLICIES[] = {"none", "best fit", "exact size", nullptr};
const char* const B_RATES[] = {"1Mbps", "2Mbps", "5.5Mbps", "11Mbps", nullptr};
const char* const AG_RATES[] = {"6Mbps", "9Mbps", "12Mbps", "18Mbps", "24Mbps", "36Mbps", "48Mbps", "54Mbps", nullptr};
// The A/G rates follow the four B rates in the set's bits.
const unsigned int AG_RATE_VALUES[] = {8, 9, 10, 11, 12, 13, 14, 15};
const char* const HT_RATES[] = {"1", "2", "3", "4", "5", "6", "7", "8", nullptr};
const char* const GUARD_INTERVALS[] = {"", "long", "short", "both", nullptr};
const char* const CHANNEL_WIDTHS[] = {"", "20MHz", "40MHz", "20/40MHz", nullptr};
const char* const STREAMS[] = {"", "single", "double", "both", nullptr};

template <class S> S& u32(S& slot, unsigned int field)
{
    slot.id(nv::u32_id(field));
    return slot;
}

WAVOR4_MAKER SEnum& radio(const char* caption, unsigned int field)
{
    SEnum& slot = u32(senum(caption), field);
    slot.enumeration = &cenum(mapfilter{ifacePath(), hasCapsBit12});
    return slot;
}

BandSlot& band(const char* caption, unsigned int field, const char* radioSlot)
{
    BandSlot& slot = bandSlot(caption);
    slot.id(nv::u32_id(field));
    slot.radioSlotName = radioSlot;
    slot.enumeration = &cenum(BAND_NAMES);
    slot.defaultValue = FIRST_BAND;
    slot.enumFlags |= THIRD_ENUM_FLAG;
    return slot;
}

// The HT settings, shown while "Tx Band" is an N band.
SDeck& htDeck()
{
    static constexpr SlotRow PANE[] = {
        namesRow(Made::Set, "HT Rates", 0x7DE, HT_RATES).startingAt(0xFF).with(LAID_OUT),
        separatorRow(),
        namesRow(Made::Choice, "HT Guard Interval", 0x7DF, GUARD_INTERVALS).startingAt(1),
        namesRow(Made::Choice, "HT Channel Width", 0x7E0, CHANNEL_WIDTHS).startingAt(1),
        namesRow(Made::Choice, "HT Streams", 0x7E1, STREAMS).startingAt(1),
    };
    SlotList& pane = slotList();
    addRows(pane, PANE);
    SDeck& deck = sdeck("HT");
    deck.switchSlot = "Tx Band";
    for (unsigned int value : N_BANDS)
        deck.add(value, pane);
    return deck;
}

SDoit& resetCounters()
{
    SDoit& reset = sdoit("Reset Counters");
    reset.path(COUNTERS_PATH);
    reset.command = RESET_COMMAND;
    return reset;
}

} // namespace

CMap& buildTandrelDual()
{
    static constexpr SlotRow SETTINGS[] = {
        slotRow(Made::Mac, "MAC Address", 0x3E9).with(REPORTED).hostFlag(FLAG_BIT_4),
        tabRow("Tandrel Dual"),
        heldRow(), // Tx Radio
        heldRow(), // Rx Radio
        slotRow(Made::Mac, "Remote MAC", 0x7D7),
        separatorRow(),
        heldRow(), // Tx Band
        numberRow("Tx Frequency", 0x7D4).startingAt(FIRST_FREQUENCY).unit("MHz"),
        separatorRow(),
        heldRow(), // Rx Band
        numberRow("Rx Frequency", 0x7D6).startingAt(FIRST_FREQUENCY),
        separatorRow(),
        flagRow("Disable CSMA", 0x7DD),
        namesRow(Made::Choice, "Framer Policy", 0x7D9, FRAMER_POLICIES).startingAt(0),
        numberRow("Framer Limit", 0x7DA).bounded(100, 4000).startingAt(2560),
        tabRow("Data Rates"),
        namesRow(Made::LaidOutSet, "Rates B", 0x7DC, B_RATES).startingAt(0xF),
        namesRow(Made::LaidOutSet, "Rates A/G", 0x7DB, AG_RATES).valued(AG_RATE_VALUES).startingAt(0xFF00),
    };
    static constexpr SlotRow STATUS[] = {
        heldRow(), // the HT deck
        tabRow("Status"),
        slotRow(Made::Integer, "Rx Signal Strength", 1).with(REPORTED).unit("dBm"),
        slotRow(Made::Integer, "Tx Signal Strength", 5).with(REPORTED).unit("dBm"),
        separatorRow(),
        textRow("Rx Rate", 2).with(READ_ONLY),
        textRow("Tx Rate", 3).with(READ_ONLY),
        separatorRow(),
        pairRow("Packets (Tx/Rx", 0xA, 0x10).with(READ_ONLY),
        pairRow("Bytes (Tx/Rx", 0xB, 0x11).with(READ_ONLY),
        pairRow("Frames (Tx/Rx", 0xC, 0x12).with(READ_ONLY),
        pairRow("Frame Bytes (Tx/Rx)", 0xD, 0x13).with(READ_ONLY),
        pairRow("Hw. Frames (Tx/Rx)", 0xE, 0x14).with(READ_ONLY),
        pairRow("Hw. Frame Bytes (Tx/Rx)", 0xF, 0x15).with(READ_ONLY),
        separatorRow(),
        numberRow("Tx Retries Timeout", 0x16).with(READ_ONLY),
        numberRow("Tx Retries Lost", 0x17).with(READ_ONLY),
        numberRow("Rx Bad Seqs", 0x18).with(READ_ONLY),
        numberRow("Rx Duplicates", 0x19).with(READ_ONLY),
        separatorRow(),
        flagRow("Connected", 4).with(READ_ONLY),
        heldRow(), // Reset Counters
    };

    CMap& map = cmap("Tandrel Dual");
    map.inherit("wlan", TANDREL_DUAL_TYPE);
    // The radios' and bands' names come first, in this order; the HT
    // deck's after the rates' (the second table's held slots are made once
    // the first table is added).
    SEnum& txRadio = radio("Tx Radio", 0x7D1);
    SEnum& rxRadio = radio("Rx Radio", 0x7D2);
    BandSlot& txBand = band("Tx Band", 0x7D3, "Tx Radio");
    addRows(map, SETTINGS, {txRadio, rxRadio, txBand, band("Rx Band", 0x7D5, "Rx Radio")});
    addRows(map, STATUS, {htDeck(), resetCounters()});
    map.icon(moduleHandle, 301, 0);
    map.name("Interface", "Name", "tandrel");
    return map;
}

PLUGIN_END

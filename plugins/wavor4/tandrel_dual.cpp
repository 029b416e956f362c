// The dual-radio point-to-point interface of the "Wireless Tables" service
// (interface type 38): one card sends and another receives, each on its
// own band and frequency; the HT settings follow the sending band.
#include "plugins/host/field_predicates.h"
#include "plugins/wavor4/card_slots.h"
#include "plugins/wavor4/slot_setters.h"
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int TANDREL_DUAL_TYPE = 38;
const unsigned int COUNTERS_PATH[] = {88, 7, HOST_PATH_END};
const unsigned int RESET_COMMAND = 1;
const unsigned int NO_FIELD = 0xFFFFFFFFu;
const unsigned int FIRST_BAND = 1;
const unsigned int FIRST_FREQUENCY = 5180;
const unsigned int SET_LAYOUT = 4;
const unsigned char THIRD_ENUM_FLAG = 4; // the host's third enumeration flag
const unsigned char FLAG_BIT_4 = 4;      // a host flag bit; its effect is the host's
const unsigned int N_BANDS[] = {9, 10, 101, 102};

const char* const FRAMER_POLICIES[] = {"none", "best fit", "exact size", nullptr};
const char* const B_RATES[] = {"1Mbps", "2Mbps", "5.5Mbps", "11Mbps", nullptr};
const char* const AG_RATES[] = {"6Mbps", "9Mbps", "12Mbps", "18Mbps", "24Mbps", "36Mbps", "48Mbps", "54Mbps", nullptr};
const unsigned int FIRST_AG_RATE = 8;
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

WAVOR4_MAKER SEnum& choice(const char* caption, unsigned int field, const char* const* names, unsigned int startValue)
{
    SEnum& slot = u32(senum(caption), field);
    slot.enumeration = &cenum(names);
    slot.defaultValue = startValue;
    return slot;
}

WAVOR4_MAKER SSet& rates(const char* caption, unsigned int field, CEnum& names, unsigned int startSet)
{
    SSet& slot = sset(caption);
    slot.id(nv::u32_id(field), NO_FIELD);
    slot.enumeration = &names;
    slot.defaultSet = startSet;
    slot.layout = SET_LAYOUT;
    return slot;
}

CEnum& agRates()
{
    static const char* const NO_NAMES[] = {nullptr};
    CEnum& names = cenum(NO_NAMES);
    for (unsigned int i = 0; AG_RATES[i]; ++i)
        names.add(FIRST_AG_RATE + i, AG_RATES[i]);
    return names;
}

// The HT settings, shown while "Tx Band" is an N band.
SDeck& htDeck()
{
    SSet& htRates = sset("HT Rates");
    htRates.id(nv::u32_id(0x7DE));
    htRates.enumeration = &cenum(HT_RATES);
    htRates.defaultSet = 0xFF;
    htRates.layout = SET_LAYOUT;
    SlotList& pane = slotList();
    addAll(pane, {htRates, sseparator(nullptr), choice("HT Guard Interval", 0x7DF, GUARD_INTERVALS, 1),
                  choice("HT Channel Width", 0x7E0, CHANNEL_WIDTHS, 1), choice("HT Streams", 0x7E1, STREAMS, 1)});
    SDeck& deck = sdeck("HT");
    deck.switchSlot = "Tx Band";
    for (unsigned int value : N_BANDS)
        deck.add(value, pane);
    return deck;
}

WAVOR4_MAKER SInteger& signal(const char* caption, unsigned int field)
{
    return unit(reported(u32(sinteger(caption), field)), "dBm");
}

WAVOR4_MAKER SString& rate(const char* caption, unsigned int field)
{
    SString& slot = sstring(caption);
    slot.id(nv::string_id(field));
    slot.readOnly = true;
    return slot;
}

WAVOR4_MAKER SNumber& counter(const char* caption, unsigned int field)
{
    SNumber& slot = u32(snumber(caption), field);
    slot.readOnly = true;
    return slot;
}

// A sent and a received counter in one column.
WAVOR4_MAKER STuple& txRx(const char* caption, unsigned int tx, unsigned int rx)
{
    STuple& tuple = stuple(caption);
    addAll(tuple, {u32(snumber(nullptr), tx), u32(snumber(nullptr), rx)});
    tuple.readOnly = true;
    return tuple;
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
    CMap& map = cmap("Tandrel Dual");
    map.inherit("wlan", TANDREL_DUAL_TYPE);

    SMACAddress& mac = smacAddress("MAC Address");
    mac.id(nv::raw_id(0x3E9));
    mac.flags |= FLAG_BIT_4;
    SMACAddress& remote = smacAddress("Remote MAC");
    remote.id(nv::raw_id(0x7D7));
    SBool& csma = sbool("Disable CSMA");
    csma.id(nv::bool_id(0x7DD));
    SBool& connected = sbool("Connected");
    connected.id(nv::bool_id(4));
    connected.readOnly = true;

    addAll(map, {reported(mac),
                 stab("Tandrel Dual"),
                 radio("Tx Radio", 0x7D1),
                 radio("Rx Radio", 0x7D2),
                 remote,
                 sseparator(nullptr),
                 band("Tx Band", 0x7D3, "Tx Radio"),
                 unit(startingAt(u32(snumber("Tx Frequency"), 0x7D4), FIRST_FREQUENCY), "MHz"),
                 sseparator(nullptr),
                 band("Rx Band", 0x7D5, "Rx Radio"),
                 startingAt(u32(snumber("Rx Frequency"), 0x7D6), FIRST_FREQUENCY),
                 sseparator(nullptr),
                 csma,
                 choice("Framer Policy", 0x7D9, FRAMER_POLICIES, 0),
                 startingAt(bounded(u32(snumber("Framer Limit"), 0x7DA), 100, 4000), 2560),
                 stab("Data Rates"),
                 rates("Rates B", 0x7DC, cenum(B_RATES), 0xF),
                 rates("Rates A/G", 0x7DB, agRates(), 0xFF00),
                 htDeck(),
                 stab("Status"),
                 signal("Rx Signal Strength", 1),
                 signal("Tx Signal Strength", 5),
                 sseparator(nullptr),
                 rate("Rx Rate", 2),
                 rate("Tx Rate", 3),
                 sseparator(nullptr),
                 txRx("Packets (Tx/Rx", 0xA, 0x10),
                 txRx("Bytes (Tx/Rx", 0xB, 0x11),
                 txRx("Frames (Tx/Rx", 0xC, 0x12),
                 txRx("Frame Bytes (Tx/Rx)", 0xD, 0x13),
                 txRx("Hw. Frames (Tx/Rx)", 0xE, 0x14),
                 txRx("Hw. Frame Bytes (Tx/Rx)", 0xF, 0x15),
                 sseparator(nullptr),
                 counter("Tx Retries Timeout", 0x16),
                 counter("Tx Retries Lost", 0x17),
                 counter("Rx Bad Seqs", 0x18),
                 counter("Rx Duplicates", 0x19),
                 sseparator(nullptr),
                 connected,
                 resetCounters()});
    map.icon(moduleHandle, 301, 0);
    map.name("Interface", "Name", "tandrel");
    return map;
}

PLUGIN_END

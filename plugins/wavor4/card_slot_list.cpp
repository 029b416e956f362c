// The slots every card map shows, built anew for each card map so that no
// two maps share a slot object: the wireless settings behind the simple
// and advanced modes, the data rates, the advanced and HT settings, the
// WDS slots, the Tandrel settings and transmit powers of the Atheros
// cards, the status bar and panes, the compression status, the tool
// buttons and the reset command.
#include "plugins/wavor4/card_slots.h"
#include "plugins/wavor4/condition_tests.h"
#include "plugins/wavor4/mode_toggle.h"
#include "plugins/wavor4/scan_list_convertor.h"
#include "plugins/wavor4/tx_power_field.h"
#include "plugins/wavor4/slot_setters.h"
#include "plugins/wavor4/tool_producers.h"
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
const unsigned int N_BANDS[] = {9, 10, 101, 102};
const unsigned int STATION_MODES[] = {0, 6, 8, 9};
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

template <class S> S& u32(S& slot, unsigned int field)
{
    slot.id(nv::u32_id(field));
    return slot;
}

WAVOR4_MAKER SEnum& choice(const char* caption, unsigned int field, CEnum& names)
{
    SEnum& slot = u32(senum(caption), field);
    slot.enumeration = &names;
    return slot;
}

WAVOR4_MAKER SSet& rateSet(const char* caption, unsigned int field, const char* const* names)
{
    SSet& slot = sset(caption);
    slot.id(nv::u32_id(field), NO_FIELD);
    slot.enumeration = &cenum(names);
    slot.layout = SET_LAYOUT;
    return slot;
}

WAVOR4_MAKER SBool& flag(const char* caption, unsigned int field)
{
    SBool& slot = sbool(caption);
    slot.id(nv::bool_id(field));
    return slot;
}

WAVOR4_MAKER SString& text(const char* caption, unsigned int field)
{
    SString& slot = sstring(caption);
    slot.id(nv::string_id(field));
    return slot;
}

SNumber& signedNumber(SNumber& slot, int minimum, int maximum)
{
    return bounded(slot, static_cast<unsigned int>(minimum), static_cast<unsigned int>(maximum));
}

// A deck showing one pane for each of the values.
SDeck& deck(const char* caption, const char* switchSlot, const unsigned int* values, unsigned int count, SlotList& pane)
{
    SDeck& slot = sdeck(caption);
    slot.switchSlot = switchSlot;
    for (unsigned int i = 0; i < count; ++i)
        slot.add(values[i], pane);
    return slot;
}

SDeck& advancedDeck(const char* caption, SlotList& pane)
{
    const unsigned int advanced[] = {ADVANCED_MODE};
    return deck(caption, "umode", advanced, 1, pane);
}

SDeck& dataRates()
{
    SEnum& rate = choice("Rate", 0x838, cenum(RATE_SELECTION));
    rate.enumFlags |= FIRST_ENUM_FLAG;
    SlotList& pane = slotList();
    addAll(pane, {rate, when(rateSet("Supported Rates B", 0x7D8, B_RATES), "bmode"),
                  when(rateSet("Supported Rates A/G", 0x7DA, AG_RATES), "agmode"),
                  when(rateSet("Basic Rates B", 0x7D9, B_RATES), "bmode"),
                  when(rateSet("Basic Rates A/G", 0x7DB, AG_RATES), "agmode")});
    return advancedDeck("Data Rates", pane);
}

// The Atheros cards' own advanced settings, made only for them.
void addAtherosAdvanced(SlotList& pane)
{
    SEnum& ackTimeout = choice("Ack Timeout", 0x7D6, valueNames(ACK_TIMEOUT_NAMES));
    ackTimeout.otherValues = &snumber(nullptr);
    ackTimeout.postfix = "us";
    SInteger& noiseFloor = sinteger("Noise Floor Threshold");
    noiseFloor.id(nv::u32_id(0x816));
    SInterval& calibration = sinterval("Calibration Interval");
    calibration.id(nv::u32_id(0x83F));
    addAll(pane,
           {ackTimeout,
            startingAt(optionalSlot(signedNumber(noiseFloor, LEAST_NOISE_FLOOR, MOST_NOISE_FLOOR)), NOISE_FLOOR_UNSET),
            choice("Periodic Calibration", 0x839, cenum(PERIODIC_CALIBRATION)),
            when(bounded(calibration, 1, 10000), "cal"), unit(optionalSlot(u32(snumber("Burst Time"), 0x836)), "us"),
            bounded(u32(snumber("Hw. Retries"), 0x8D6), 0, 15),
            startingAt(optionalSlot(bounded(u32(snumber("Hw. Fragmentation Threshold"), 0x8DB), 256, 3000)), 0),
            choice("Hw. Protection Mode", 0x8DD, cenum(PROTECTION_MODES)),
            bounded(u32(snumber("Hw. Protection Threshold"), 0x8DC), 0, 65535), u32(snumber("Frame Lifetime"), 0x8D8),
            choice("Adaptive Noise Immunity", 0x8DA, cenum(NOISE_IMMUNITY)), sseparator(nullptr)});
    SEnum& preamble = choice("Preamble Mode", 0x83C, cenum(PREAMBLE_MODES));
    preamble.enumFlags |= FIRST_ENUM_FLAG | SECOND_ENUM_FLAG;
    pane.add(preamble);
}

SDeck& advanced(bool atheros)
{
    SlotList& pane = slotList();
    addAll(pane, {optionalSlot(text("Area", 0x8B2)),
                  when(bounded(u32(snumber("Max Station Count"), 0x7F9), 1, MOST_STATIONS), "ap")});
    if (atheros)
        addAtherosAdvanced(pane);
    SMACAddress& cloneMac = smacAddress("Station Bridge Clone MAC");
    cloneMac.id(nv::raw_id(0x8C2));
    SInterval& disconnect = u32(sinterval("Disconnect Timeout"), 0x83A);
    disconnect.intervalSetting = DISCONNECT_INTERVAL_SETTING;
    SNumber& retry = snumber("On Fail Retry Time");
    retry.id(nv::u32_id(0x83B), 10);
    addAll(pane,
           {flag("Allow Shared Key", 0x8C0), when(optionalSlot(cloneMac), "stab"), sseparator(nullptr), disconnect,
            unit(bounded(retry, 10, 1000), "ms"), sseparator(nullptr),
            unit(startingAt(optionalSlot(bounded(u32(snumber("Update Stats Interval"), 0x89B), 10, 18000)), 0), "s")});
    return advancedDeck("Advanced", pane);
}

WAVOR4_MAKER SSet& nSet(const char* caption, unsigned int field, const char* const* names)
{
    SSet& slot = u32(sset(caption), field);
    slot.enumeration = &cenum(names);
    return slot;
}

void addHt(SlotList& list)
{
    ChainSetSlot& txChains = chainSetSlot("HT Tx Chains", false);
    txChains.id(nv::u32_id(0x8D4), NO_FIELD);
    ChainSetSlot& rxChains = chainSetSlot("HT Rx Chains", true);
    rxChains.id(nv::u32_id(0x8D5), NO_FIELD);
    SSet& priorities = sset("HT AMPDU Priorities");
    priorities.id(nv::u32_id(0x8CE), NO_FIELD);
    priorities.enumeration = &cenum(AMPDU_PRIORITIES);
    priorities.layout = SET_LAYOUT;
    SlotList& mcs = slotList();
    addAll(mcs, {when(nSet("HT Supported MCS", 0x8D1, MCS), "rate"), when(nSet("HT Basic MCS", 0x8D2, MCS), "rate")});

    addAll(list, {when(stab("HT"), "N"), txChains, rxChains, sseparator(nullptr),
                  when(bounded(u32(snumber("HT AMSDU Limit"), 0x8DE), 0, 8192), "Nmode"),
                  when(bounded(u32(snumber("HT AMSDU Threshold"), 0x8DF), 0, 8912), "Nmode"),
                  when(sseparator(nullptr), "Nmode"),
                  when(choice("HT Guard Interval", 0x8CF, cenum(GUARD_INTERVALS)), "Nmode"),
                  when(choice("HT Extension Channel", 0x8D0, cenum(EXTENSION_CHANNELS)), "Nmode"),
                  when(priorities, "Nmode"), deck("HT MCS", "Band", N_BANDS, 4, mcs)});
}

SDeck& txPower()
{
    SInteger& power = sinteger("Tx Power");
    power.id(nv::u32_id(0x7D7));
    // The user's powers go through the pairs of rate and power on the
    // wire; the card's current powers are a plain list.
    TxPowerSlot& powers = txPowerSlot("Tx Powers");
    powers.id(nv::u32_array_id(TX_POWER_FIELD));
    powers.countProperty = TX_POWER_RATES;
    powers.field(new TxPowerField);
    TxPowerSlot& current = txPowerSlot("Current Tx Powers");
    current.id(nv::u32_array_id(0xC4E));
    current.readOnly = true;
    SlotList& pane = slotList();
    addAll(pane, {choice("Tx Power Mode", 0x8AF, cenum(TX_POWER_MODES)),
                  when(unit(signedNumber(power, LEAST_TX_POWER, MOST_TX_POWER), "dBm"), "fixpower"),
                  when(powers, "manpower"), when(current, "regwir")});
    return advancedDeck("Tx Power", pane);
}

void addTandrel(SlotList& list)
{
    addAll(list, {stab("Tandrel"), flag("Enable Tandrel", 0x807), when(flag("Enable Polling", 0x809), "ap"),
                  when(flag("Disable CSMA", 0x817), "ap"),
                  when(choice("Framer Policy", 0x89C, valueNames(FRAMER_POLICIES)), "ap"),
                  when(bounded(u32(snumber("Framer Limit"), 0x89D), 100, 4000), "ap"), txPower()});
}

SStatusBar& statusBar()
{
    SEnum& status = choice(nullptr, 0xC1C, valueNames(INTERFACE_STATUS));
    status.defaultValue = NO_STATUS;
    SStatusBar& bar = sstatusBar(nullptr);
    bar.add(reported(status));
    return bar;
}

template <class S>
STuple& reportedPair(const char* caption, S& (*kind)(const char*), unsigned int first, unsigned int second)
{
    STuple& tuple = stuple(caption);
    addAll(tuple, {reported(u32(kind(nullptr), first)), reported(u32(kind(nullptr), second))});
    return reported(tuple);
}

WAVOR4_MAKER SEnum& statusBand()
{
    SEnum& band = reported(choice("Band", 0xC23, cenum(BAND_NAMES)));
    band.defaultValue = NO_BAND;
    return band;
}

WAVOR4_MAKER SNumber& reportedNumber(const char* caption, unsigned int field, const char* postfix)
{
    SNumber& slot = reported(u32(snumber(caption), field));
    slot.postfix = postfix;
    return slot;
}

WAVOR4_MAKER SInteger& reportedSignal(const char* caption, unsigned int field, const char* postfix)
{
    SInteger& slot = reported(u32(sinteger(caption), field));
    slot.postfix = postfix;
    return slot;
}

SDeck& status()
{
    SIPAddress& lastIp = sipAddress("Last IP");
    lastIp.id(nv::be32_id(0xC45));
    STuple& ccq = reportedPair("Tx/Rx CCQ", snumber, 0xC49, 0xC4A);
    ccq.postfix = "%";
    STuple& strength = reportedPair("Tx/Rx Signal Strength", sinteger, 0xC44, 0xC21);
    strength.postfix = "dBm";
    STuple& rates = stuple("Tx/Rx Rate");
    addAll(rates, {reported(text(nullptr, 0xC1E)), reported(text(nullptr, 0xC22))});
    SMACAddress& bssid = smacAddress("BSSID");
    bssid.id(nv::raw_id(0xC20));

    SlotList& station = slotList();
    addAll(station, {statusBand(), reportedNumber("Frequency", 0xC1D, "MHz"), reported(rates),
                     reported(text("SSID", 0xC1F)), reported(bssid), when(reported(text("Radio Name", 0xC3D)), "adv"),
                     strength, reportedSignal("Noise Floor", 0xC55, "dBm"),
                     reportedSignal("Signal To Noise", 0xC56, "dB"), ccq, reportedNumber("Overall Tx CCQ", 0xC4B, "%"),
                     reportedNumber("Ack. Timeout", 0xC27, "us"), reported(text("Quendrix Version", 0xC3E)),
                     sseparator(nullptr), reported(lastIp), reported(flag("WDS Link", 0xC48)),
                     reported(flag("Compression", 0xC50)), reported(flag("WMM Enabled", 0xC86))});

    SlotList& accessPoint = slotList();
    addAll(accessPoint, {statusBand(), reportedNumber("Frequency", 0xC1D, "MHz"),
                         reportedNumber("Registered Clients", 0xC26, nullptr),
                         reportedNumber("Authenticated Clients", 0xC52, nullptr), sseparator(nullptr),
                         reportedNumber("Overall Tx CCQ", 0xC4B, "%"), reportedNumber("Ack. Timeout", 0xC27, "us"),
                         sseparator(nullptr), reportedSignal("Noise Floor", 0xC55, "dBm")});

    SDeck& panes = sdeck("Status");
    panes.switchSlot = "Mode";
    for (unsigned int mode : STATION_MODES)
        panes.add(mode, station);
    for (unsigned int mode : ACCESS_POINT_MODES)
        panes.add(mode, accessPoint);
    return panes;
}

SDeck& advancedStatus()
{
    SlotList& pane = slotList();
    addAll(pane,
           {reported(choice("Framing Mode", 0xC46, cenum(FRAMING_MODES))),
            reportedNumber("Framing Limit", 0xC47, nullptr), reportedNumber("Framing Current Size", 0xC4C, nullptr),
            sseparator(nullptr), reported(flag("Tandrel", 0xC3B)), reported(flag("Polling", 0xC4D)),
            reported(flag("CSMA Disabled", 0xC57))});
    return deck("Advanced Status", "Mode", STATION_MODES, 4, pane);
}

template <class S> STuple& compressionPair(const char* caption, S& part0, S& part1)
{
    STuple& tuple = stuple(caption);
    addAll(tuple, {reported(part0), reported(part1)});
    return when(reported(tuple), "compr");
}

template <class S> S& u64(S& slot, unsigned int field)
{
    slot.id(nv::u64_id(field));
    return slot;
}

WAVOR4_MAKER SNumber& compressionShare(const char* caption, unsigned int field)
{
    return when(reportedNumber(caption, field, "%"), "compr");
}

void addCompression(SlotList& list)
{
    addAll(list, {when(stab("Compression Status"), "compr"),
                  compressionPair("1s Frames", u32(sdecimal(nullptr), 0xBB9), u32(sdecimal(nullptr), 0xBB8)),
                  compressionShare("1s Compressed Frames", 0xBC2),
                  compressionPair("1s Bytes", u32(sbytes(nullptr), 0xBBB), u32(sbytes(nullptr), 0xBBA)),
                  compressionShare("1s Length Of Original", 0xBC3),
                  compressionPair("Total Frames", u64(sbigDecimal(nullptr), 0xBBD), u64(sbigDecimal(nullptr), 0xBBC)),
                  compressionShare("Total Compressed Frames", 0xBC4),
                  compressionPair("Total Bytes", u64(sbigBytes(nullptr), 0xBBF), u64(sbigBytes(nullptr), 0xBBE)),
                  compressionShare("Total Length Of Original", 0xBC5)});
}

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
    reset.confirmation = "All the wireless interface settings will be lost! Do you want to continue?";
    return reset;
}

WAVOR4_MAKER SlotCondition& condition(const char* name, const char* slot, bool (*test)(const void*))
{
    SlotCondition& c = scond(name);
    c.on(slot, test);
    return c;
}

WAVOR4_MAKER SlotCondition& inInfo(const char* name, const char* slot, bool (*test)(const void*))
{
    SlotCondition& c = scond(name);
    c.on("info", slot, test);
    return c;
}

template <class C> C& hiding(C& c)
{
    c.hide = 1;
    return c;
}

template <class C> C& hidingNow(C& c)
{
    c.hideDynamically = 1;
    return c;
}

void addConditions(SlotList& list, bool atheros)
{
    if (atheros) {
        SlotCondition& fixpower = scond("fixpower");
        fixpower.on("Tx Power", "Tx Power Mode", isOneOrTwo);
        SlotCondition& manpower = scond("manpower");
        manpower.on("Tx Power", "Tx Power Mode", isThree);
        addAll(list,
               {hidingNow(fixpower), hidingNow(manpower), hidingNow(condition("regwir", "Mode", isTransmittingMode))});
    }
    addAll(list, {advancedModeCondition(), condition("ap", "Mode", isOneTwoOrFive), condition("stab", "Mode", isNine),
                  condition("reg", "Frequency Mode", isTwo), condition("rate", "Rate", isOne)});
    if (atheros) {
        SlotCondition& dcal = condition("dcal", "Periodic Calibration", isZero);
        dcal.on("info", "defcal", firstByteIsOne);
        SlotCondition& cal = condition("cal", "Periodic Calibration", isOne);
        cal.orOn("dcal");
        addAll(list, {dcal, cal});
    }
    addAll(list, {hiding(inInfo("bmode", "bands", hasBit0).orOn("rate")),
                  hiding(inInfo("agmode", "bands", firstByteMasks0A).orOn("rate")),
                  hiding(inInfo("compr", "wcaps", hasBit9)), hiding(condition("nonN", "hwtype", isNotSeven)),
                  hiding(condition("N", "hwtype", isSeven)), hidingNow(condition("Nmode", "Band", isNBand))});
}

} // namespace

SlotList& buildCardSlots(bool atheros)
{
    STab& wireless = stab("Wireless");
    wireless.firstTab = true;
    SNumberRangeList& scanList = snumberRangeList("Scan List");
    scanList.id(nv::u32_array_id(0x7F8));
    scanList.convertor(new ScanListConvertor);
    SEnum& country = choice("Country", 0x8AD, valueNames(COUNTRIES));
    country.enumFlags |= THIRD_ENUM_FLAG;
    SUnit& apRate = sunit("Default AP Tx Rate");
    apRate.id(nv::u32_id(0x83D));
    SUnit& clientRate = sunit("Default Client Tx Rate");
    clientRate.id(nv::u32_id(0x83E));

    SlotList& list = slotList();
    addAll(list,
           {modeSeparator(), modeToggle(), wireless, when(text("Radio Name", 0x89A), "adv"), optionalSlot(scanList),
            choice("Security Profile", 0x8B1, cenum(PROFILES_PATH)), when(sseparator(nullptr), "adv"),
            when(choice("Frequency Mode", 0x8AC, cenum(FREQUENCY_MODES)), "adv"), when(country, "adv")});
    if (atheros)
        list.add(when(choice("Antenna Mode", 0x834, cenum(ANTENNA_MODES)), "nonN"));
    addAll(list, {when(unit(u32(snumber("Antenna Gain"), 0x8AE), "dBi"), "adv"), when(sseparator(nullptr), "adv")});
    if (!atheros)
        list.add(when(choice("Prism Cardtype", 0x8A2, cenum(PRISM_CARD_TYPES)), "adv"));
    if (atheros)
        addAll(list, {when(choice("DFS Mode", 0x806, cenum(DFS_MODES)), "adv"),
                      when(choice("Proprietary Extensions", 0x840, cenum(PROPRIETARY_EXTENSIONS)), "adv"),
                      when(choice("WMM Support", 0x841, cenum(WMM_SUPPORT)), "adv")});
    addAll(list, {sseparator(nullptr), unit(optionalSlot(apRate), "bps"), unit(optionalSlot(clientRate), "bps"),
                  sseparator(nullptr), flag("Default Authenticate", 0x7EE), when(flag("Default Forward", 0x7EF), "ap"),
                  when(flag("Hide SSID", 0x802), "ap"), when(flag("Compression", 0x8B4), "compr"), dataRates(),
                  advanced(atheros)});
    addHt(list);
    list.add(buildWdsSlots());
    if (atheros)
        addTandrel(list);
    addAll(list, {statusBar(), status(), advancedStatus()});
    addCompression(list);
    addAll(list, {toolButton("Scan...", scanProducer), toolButton("Freq. Usage...", frequencyUsageProducer),
                  toolButton("Align...", alignmentProducer), toolButton("Sniff...", snifferProducer),
                  toolButton("Snooper...", snooperProducer), sbutton("sep", nullptr), resetConfiguration()});
    addConditions(list, atheros);
    return list;
}

PLUGIN_END

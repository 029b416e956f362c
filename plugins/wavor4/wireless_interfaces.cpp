// The wireless interface types of the "Wireless Tables" service: the base
// interface map "wlan" (sub-types by "type"), the card map "ath" with the
// card's hardware facts in its status "info" (sub-types by "hwtype"), and
// the six card maps, each with a slot list of its own.
#include "plugins/wavor4/card_slots.h"
#include "plugins/wavor4/condition_tests.h"
#include "plugins/wavor4/slot_setters.h"
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"
#include "plugins/wavor4/wireless_names.h"

PLUGIN_BEGIN

namespace {

const unsigned int ANY_INTERFACE = 0xFFFFFFFFu;
const unsigned int WIRELESS_TYPE = 35;
const unsigned int NO_HWTYPE = 0xFFFFFFFFu;
const unsigned int INFO_PATH[] = {88, 3, HOST_PATH_END};
const unsigned int CMD_GETOBJ = 0xFE0002;
const unsigned int CMD_GETALL = 0xFE0004;
const unsigned int KEY_TEXT_PROPERTY = 10;
const unsigned int CHIP_INFO_LINES = 2;
// Host flag bits and marks; their effect is the host's.
const unsigned char FLAG_BIT_2 = 2;
const unsigned char FLAG_BIT_4 = 4;
const unsigned char THIRD_ENUM_FLAG = 4;

template <class S> S& flagged(S& slot, unsigned char bit)
{
    slot.flags |= bit;
    return slot;
}

template <class S> S& u32(S& slot, unsigned int field)
{
    slot.id(nv::u32_id(field));
    return slot;
}

WAVOR4_MAKER SlotCondition& condition(const char* name, const char* slot, bool (*test)(const void*))
{
    SlotCondition& c = scond(name);
    c.on(slot, test);
    return c;
}

template <class C> C& hiding(C& c)
{
    c.hide = 1;
    return c;
}

STab& firstTab(const char* caption)
{
    STab& tab = stab(caption);
    tab.firstTab = true;
    return tab;
}

SNumberRangeList& frequencies(const char* caption, unsigned int field)
{
    SNumberRangeList& list = snumberRangeList(caption);
    list.id(nv::u32_array_id(field));
    return flagged(list, FLAG_BIT_2);
}

SMultiNumber& chains(const char* caption, unsigned int field)
{
    SMultiNumber& list = smultiNumber(caption);
    list.id(nv::u32_array_id(field));
    list.element = &snumber(nullptr);
    return flagged(list, FLAG_BIT_2);
}

SMultiString& chainNames(const char* caption, unsigned int field)
{
    SMultiString& list = smultiString(caption);
    list.id(nv::string_array_id(field));
    list.element = &sstring(nullptr);
    return flagged(list, FLAG_BIT_2);
}

// The card's hardware facts, fetched from 88, 3 as soon as a form opens.
SStatus& cardInfo()
{
    SString& firmware = sstring("Firmware");
    firmware.id(nv::string_id(0x12C));
    firmware.readOnly = true;
    firmware.textProperty = KEY_TEXT_PROPERTY;
    firmware.condition = "prism";
    SMultilineString& chip = smultilineString("Chip Info");
    chip.lineProperty = CHIP_INFO_LINES;
    chip.id(nv::string_id(0x12D));
    chip.readOnly = true;
    chip.textProperty = KEY_TEXT_PROPERTY;
    chip.condition = "atheros";
    SString& pci = sstring("PCI Info");
    pci.id(nv::string_id(0x191));
    pci.readOnly = true;
    pci.condition = "hw";
    SBool& defcal = sbool("defcal");
    defcal.id(nv::bool_id(0x12E));

    SStatus& info = sstatus("info");
    info.path(INFO_PATH).cmd(CMD_GETOBJ, CMD_GETALL).autoStart().autoRefresh(0);
    addAll(info, {firmware,
                  chip,
                  pci,
                  flagged(u32(snumber("wcaps"), 0x190), FLAG_BIT_2),
                  flagged(u32(snumber("bands"), 3), FLAG_BIT_2),
                  flagged(u32(snumber("type"), 0xC8), FLAG_BIT_2),
                  flagged(defcal, FLAG_BIT_2),
                  frequencies("freq-2GHz", 4),
                  frequencies("freq-5GHz", 5),
                  frequencies("freq-5GHz-turbo", 6),
                  frequencies("freq-2GHz-g", 7),
                  frequencies("freq-2GHz-g-turbo", 0xD),
                  frequencies("freq-5GHz-10MHz", 0xF),
                  frequencies("freq-5GHz-5MHz", 0x10),
                  frequencies("freq-2GHz-10MHz", 0x11),
                  frequencies("freq-2GHz-5MHz", 0x12),
                  frequencies("freq-5GHz-11n", 0x13),
                  frequencies("freq-2GHz-11n", 0x14),
                  chains("tx-ht-chains", 0x1F4),
                  chainNames("tx-ht-chain-names", 0x1F5),
                  chains("rx-ht-chains", 0x1F6),
                  chainNames("rx-ht-chain-names", 0x1F7)});
    return info;
}

struct CardMap {
    const char* caption;
    unsigned int hwtype;
    bool atheros;
};

const CardMap CARD_MAPS[] = {
    {"Wireless (Atheros AR5212)", 1, true}, {"Wireless (Atheros AR5211)", 2, true}, {"Wireless (Prism)", 4, false},
    {"Wireless (Atheros AR5213)", 5, true}, {"Wireless (Atheros AR5413)", 6, true}, {"Wireless (Atheros 11N)", 7, true},
};

} // namespace

CMap& buildWlanMap()
{
    CMap& map = cmap("Interface");
    map.inherit("iface", ANY_INTERFACE).generic("wlan", "type").hostFlag(0);

    SNumber& hwtype = u32(snumber("hwtype"), 0x7D1);
    hwtype.readOnly = true;
    startingAt(bounded(hwtype, NO_HWTYPE, NO_HWTYPE), NO_HWTYPE);
    SMACAddress& mac = smacAddress("MAC Address");
    mac.id(nv::raw_id(0x3E9));
    SEnum& arp = u32(senum("ARP"), 0x3EA);
    arp.enumeration = &cenum(arpsEnum);
    arp.defaultValue = 1;
    SEnum& mode = u32(senum("Mode"), 0x7D2);
    mode.enumeration = &valueNames(INTERFACE_MODES);
    BandSlot& band = bandSlot("Band");
    band.id(nv::u32_id(0x7D5));
    band.enumeration = &valueNames(BANDS);
    band.enumFlags |= THIRD_ENUM_FLAG;
    FrequencySlot& frequency = frequencySlot("Frequency");
    frequency.id(nv::u32_id(0x7D4));
    SString& ssid = sstring("SSID");
    ssid.id(nv::string_id(0x7D3));

    SlotCondition& hw = condition("hw", "type", isWireless);
    hw.on("hwtype", isSet);
    SlotCondition& hwOrVap = condition("hw,vap", "type", isWireless);

    addAll(map,
           {flagged(hwtype, FLAG_BIT_2), firstTab("General"), sseparator(nullptr),
            flagged(startingAt(bounded(u32(snumber("MTU"), 0x10064), 32, 2290), 1500), FLAG_BIT_4), wide(mac, 105),
            wide(arp, 50), when(stab("Wireless"), "hw,vap"), when(wide(mode, 45), "hw"), when(wide(band, 45), "hw"),
            when(wide(unit(frequency, "MHz"), 55), "hw"), when(wide(optionalSlot(ssid), 60), "hw,vap")});
    addAll(map, {hiding(hw), hiding(hwOrVap)});
    return map;
}

CMap& buildAthMap()
{
    CMap& map = cmap("Wireless");
    map.inherit("wlan", WIRELESS_TYPE).generic("ath", "hwtype").interfaceMapFlags(1, 0);
    addAll(map, {firstTab("General"), sseparator(nullptr), cardInfo()});
    addAll(map, {hiding(condition("prism", "type", isFour)), hiding(condition("atheros", "type", isNotFourAndSet)),
                 condition("hw", "type", isSet)});
    return map;
}

void addCardMaps(CService& service)
{
    for (const CardMap& card : CARD_MAPS) {
        CMap& map = cmap(card.caption);
        map.inherit("ath", card.hwtype).interfaceMapFlags(1, 0);
        map.add(buildCardSlots(card.atheros));
        service.add(map);
    }
}

PLUGIN_END

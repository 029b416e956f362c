// The wireless interface types of the "Wireless Tables" service: the base
// interface map "wlan" (sub-types by "type"), the card map "ath" with the
// card's hardware facts in its status "info" (sub-types by "hwtype"), and
// the six card maps, each with a slot list of its own.
#include "plugins/wavor4/card_slots.h"
#include "plugins/wavor4/condition_rows.h"
#include "plugins/wavor4/condition_tests.h"
#include "plugins/wavor4/slot_rows.h"
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"
#include "plugins/wavor4/wireless_names.h"

PLUGIN_BEGIN

namespace {

const unsigned int ANY_INTERFACE = 0xFFFFFFFFu;
const unsigned int WIRELESS_TYPE = 35;
// Serves as both bounds and the starting value of "hwtype" in the base map.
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

// Returns the slot as its own type S, so a caller can go on to set members that belong to that
// type, such as an enumeration.
template <class S> S& u32(S& slot, unsigned int field)
{
    slot.id(nv::u32_id(field));
    return slot;
}

STab& firstTab(const char* caption)
{
    STab& tab = stab(caption);
    tab.firstTab = true;
    return tab;
}

// The card's hardware facts, fetched from 88, 3 as soon as a form opens.
SStatus& cardInfo()
{
    // Firmware and Chip Info are built by hand because they set text and line properties that the
    // rows below do not. They are handed to addRows() to take the places of the two held rows.
    SString& firmware = sstring("Firmware");
    firmware.id(nv::string_id(0x12C));
    firmware.readOnly = true;
    firmware.textProperty = KEY_TEXT_PROPERTY;
    // This name and "atheros" below are defined by buildAthMap(), which adds this status to its
    // map; a rename has to be made in both places.
    firmware.condition = "prism";
    SMultilineString& chip = smultilineString("Chip Info");
    chip.lineProperty = CHIP_INFO_LINES;
    chip.id(nv::string_id(0x12D));
    chip.readOnly = true;
    chip.textProperty = KEY_TEXT_PROPERTY;
    chip.condition = "atheros";

    static constexpr SlotRow FACTS[] = {
        heldRow(), // Firmware
        heldRow(), // Chip Info
        textRow("PCI Info", 0x191).with(READ_ONLY).when("hw"),
        numberRow("wcaps", 0x190).hostFlag(FLAG_BIT_2),
        numberRow("bands", 3).hostFlag(FLAG_BIT_2),
        numberRow("type", 0xC8).hostFlag(FLAG_BIT_2),
        flagRow("defcal", 0x12E).hostFlag(FLAG_BIT_2),
        slotRow(Made::RangeList, "freq-2GHz", 4).hostFlag(FLAG_BIT_2),
        slotRow(Made::RangeList, "freq-5GHz", 5).hostFlag(FLAG_BIT_2),
        slotRow(Made::RangeList, "freq-5GHz-turbo", 6).hostFlag(FLAG_BIT_2),
        slotRow(Made::RangeList, "freq-2GHz-g", 7).hostFlag(FLAG_BIT_2),
        slotRow(Made::RangeList, "freq-2GHz-g-turbo", 0xD).hostFlag(FLAG_BIT_2),
        slotRow(Made::RangeList, "freq-5GHz-10MHz", 0xF).hostFlag(FLAG_BIT_2),
        slotRow(Made::RangeList, "freq-5GHz-5MHz", 0x10).hostFlag(FLAG_BIT_2),
        slotRow(Made::RangeList, "freq-2GHz-10MHz", 0x11).hostFlag(FLAG_BIT_2),
        slotRow(Made::RangeList, "freq-2GHz-5MHz", 0x12).hostFlag(FLAG_BIT_2),
        slotRow(Made::RangeList, "freq-5GHz-11n", 0x13).hostFlag(FLAG_BIT_2),
        slotRow(Made::RangeList, "freq-2GHz-11n", 0x14).hostFlag(FLAG_BIT_2),
        slotRow(Made::NumberList, "tx-ht-chains", 0x1F4).hostFlag(FLAG_BIT_2),
        slotRow(Made::TextList, "tx-ht-chain-names", 0x1F5).hostFlag(FLAG_BIT_2),
        slotRow(Made::NumberList, "rx-ht-chains", 0x1F6).hostFlag(FLAG_BIT_2),
        slotRow(Made::TextList, "rx-ht-chain-names", 0x1F7).hostFlag(FLAG_BIT_2),
    };
    SStatus& info = sstatus("info");
    info.path(INFO_PATH).cmd(CMD_GETOBJ, CMD_GETALL).autoStart().autoRefresh(0);
    // The list must follow the order of the held rows: Firmware, then Chip Info.
    addRows(info, FACTS, {firmware, chip});
    return info;
}

// One card map: hwtype is the value it is registered under beneath "ath", and atheros chooses
// which slot list it gets.
struct CardMap {
    const char* caption;
    unsigned int hwtype;
    bool atheros;
};

// The maps join the service in this order. The Prism card, hwtype 4, is the one entry without the
// Atheros settings.
const CardMap CARD_MAPS[] = {
    {"Wireless (Atheros AR5212)", 1, true}, {"Wireless (Atheros AR5211)", 2, true}, {"Wireless (Prism)", 4, false},
    {"Wireless (Atheros AR5213)", 5, true}, {"Wireless (Atheros AR5413)", 6, true}, {"Wireless (Atheros 11N)", 7, true},
};

} // namespace

// Most columns come straight from the rows. The five held rows stand for slots that need more
// setting up than a row gives, and these are made below and put in their places by addRows().
CMap& buildWlanMap()
{
    static constexpr SlotRow SLOTS[] = {
        numberRow("hwtype", 0x7D1)
            .with(READ_ONLY)
            .bounded(NO_HWTYPE, NO_HWTYPE)
            .startingAt(NO_HWTYPE)
            .hostFlag(FLAG_BIT_2),
        heldRow(), // the first tab
        separatorRow(),
        numberRow("MTU", 0x10064).bounded(32, 2290).startingAt(1500).hostFlag(FLAG_BIT_4),
        slotRow(Made::Mac, "MAC Address", 0x3E9).wide(105),
        heldRow(), // ARP
        tabRow("Wireless").when("hw,vap"),
        heldRow(), // Mode
        heldRow(), // Band
        heldRow(), // Frequency
        textRow("SSID", 0x7D3).with(OPTIONAL_VALUE).wide(60).when("hw,vap"),
    };
    // "hw" names two tests, isWireless on "type" and isSet on "hwtype", while "hw,vap" has the
    // first alone. Mode, Band and Frequency depend on "hw"; the Wireless tab and SSID depend on
    // "hw,vap".
    static constexpr ConditionRow CONDITIONS[] = {
        {"hw", nullptr, "type", isWireless, nullptr, 1, 0, false, nullptr, "hwtype", isSet},
        {"hw,vap", nullptr, "type", isWireless, nullptr, 1, 0, false, nullptr, nullptr, nullptr},
    };

    CMap& map = cmap("Interface");
    // "wlan" is the name that derived maps pass to inherit() with their "type" value: 35 for the
    // card map, 36 for the WDS interface.
    map.inherit("iface", ANY_INTERFACE).generic("wlan", "type").hostFlag(0);

    SEnum& arp = u32(senum("ARP"), 0x3EA);
    arp.enumeration = &cenum(arpsEnum);
    arp.defaultValue = 1;
    arp.width = 50;
    SEnum& mode = u32(senum("Mode"), 0x7D2);
    mode.enumeration = &valueNames(INTERFACE_MODES);
    mode.width = 45;
    mode.condition = "hw";
    BandSlot& band = bandSlot("Band");
    band.id(nv::u32_id(0x7D5));
    band.enumeration = &valueNames(BANDS);
    // Added with an or, so the flags the slot already carries are kept.
    band.enumFlags |= THIRD_ENUM_FLAG;
    band.width = 45;
    band.condition = "hw";
    FrequencySlot& frequency = frequencySlot("Frequency");
    frequency.id(nv::u32_id(0x7D4));
    frequency.postfix = "MHz";
    frequency.width = 55;
    frequency.condition = "hw";

    // The position in this list decides which held row a slot fills, not when it was made: the tab
    // is created last yet comes first. A slot added here needs a held row at the matching place in
    // SLOTS.
    addRows(map, SLOTS, {firstTab("General"), arp, mode, band, frequency});
    addConditions(map, CONDITIONS);
    return map;
}

CMap& buildAthMap()
{
    // "hw" is defined anew for this map, with isSet on "type" as its single test, unlike the two
    // tests it has in the base map.
    static constexpr ConditionRow CONDITIONS[] = {
        {"prism", nullptr, "type", isFour, nullptr, 1, 0, false, nullptr, nullptr, nullptr},
        {"atheros", nullptr, "type", isNotFourAndSet, nullptr, 1, 0, false, nullptr, nullptr, nullptr},
        {"hw", nullptr, "type", isSet, nullptr, 0, 0, false, nullptr, nullptr, nullptr},
    };
    CMap& map = cmap("Wireless");
    // The second step of the choice by type: an interface of type 35 comes under "ath", and its
    // "hwtype" then picks the card map. With hwtype 5, for example, that is "Wireless (Atheros
    // AR5213)".
    map.inherit("wlan", WIRELESS_TYPE).generic("ath", "hwtype").interfaceMapFlags(1, 0);
    addAll(map, {firstTab("General"), sseparator(nullptr), cardInfo()});
    addConditions(map, CONDITIONS);
    return map;
}

// Registers the card maps beneath "ath", the name that buildAthMap() gives to its map.
void addCardMaps(CService& service)
{
    for (const CardMap& card : CARD_MAPS) {
        CMap& map = cmap(card.caption);
        map.inherit("ath", card.hwtype).interfaceMapFlags(1, 0);
        // buildCardSlots() makes a new list at each call, so no two card maps share slots and a
        // change to one map's slots leaves the others alone.
        map.add(buildCardSlots(card.atheros));
        service.add(map);
    }
}

PLUGIN_END

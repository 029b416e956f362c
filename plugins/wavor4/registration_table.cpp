// The registration table of the "Wireless Tables" service at 88, 1: the
// stations connected to the device's access points, read-only rows the
// host refreshes, with the row actions that reach a station or copy it
// into the access or connect list.
#include "plugins/wavor4/registration_actions.h"
#include "plugins/wavor4/slot_setters.h"
#include "plugins/wavor4/strength_list_slot.h"
#include "plugins/wavor4/slot_rows.h"
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int REGISTRATION_PATH[] = {88, 1, HOST_PATH_END};
const unsigned int REFRESH_MS = 5000;
const unsigned int REFRESH_SETTING = 2;
// All bits set lies outside the indexes 0 to 3 of AUTHENTICATION_TYPES, so a row that starts with
// it is not mistaken for "WPA PSK", the name at 0.
const unsigned int NO_AUTHENTICATION = 0xFFFFFFFFu;
const unsigned int RESET_COMMAND = 1;
// "Last Activity" is kept in thousandths and shown in seconds: 2500 reads as 2.5 s.
const unsigned int MILLISECONDS = 1000;

const char* const AUTHENTICATION_TYPES[] = {"WPA PSK", "WPA2 PSK", "WPA EAP", "WPA2 EAP", nullptr};
const char* const KEY_ALGORITHMS[] = {"none", "40bit wep", "104 bit wep", "aes-ccm", nullptr};
// A name's place is its value. The empty text holds place 1 so that "best fit" stays at 2, and the
// null ends the list.
const char* const FRAMING_MODES[] = {"none", "", "best fit", "exact size", "dynamic size", nullptr};

// Gives back the slot as the type it came in, so the call can wrap a maker and the result still
// has members such as enumeration.
template <class S> S& u32(S& slot, unsigned int field)
{
    slot.id(nv::u32_id(field));
    return slot;
}

WAVOR4_MAKER SString& text(const char* caption, unsigned int field)
{
    SString& slot = sstring(caption);
    slot.id(nv::string_id(field));
    return slot;
}

// The parts follow the order of the caption: field 9 is the Tx half and field 8 the Rx half, so
// swapping them would mislabel both.
STuple& txRxRates()
{
    STuple& tuple = stuple("Tx/Rx Rate");
    addAll(tuple, {text(nullptr, 9), text(nullptr, 8)});
    tuple.optional = true;
    tuple.width = 65;
    return tuple;
}

// As with the rates, the higher field, 0x47, comes first as Tx. The percent sign is set once, on
// the tuple, and not on its parts.
STuple& txRxCcq()
{
    STuple& tuple = stuple("Tx/Rx CCQ");
    addAll(tuple, {reported(u32(snumber(nullptr), 0x47)), reported(u32(snumber(nullptr), 0x46))});
    tuple.postfix = "%";
    return tuple;
}

SContextMenu& rowAction(const char* caption, void (*action)(IObject*))
{
    SContextMenu& slot = scontextMenu(caption);
    slot.action = action;
    return slot;
}

SDoit& resetCommand()
{
    SDoit& reset = sdoit("Reset");
    reset.icon(moduleHandle, 307);
    reset.command = RESET_COMMAND;
    return reset;
}

} // namespace

CMap& buildRegistrationTable()
{
    // Rows stand in the order of the form, and those after a tabRow belong to that tab until the
    // next one. The captions "Last IP", "Interface" and "MAC Address" are also the names
    // registration_actions.cpp looks up, so renaming one here without changing it there would
    // leave the row actions without their slot.
    static constexpr SlotRow ROWS[] = {
        tabRow("General"),
        textRow("Radio Name", 0x21).wide(80),
        slotRow(Made::Mac, "MAC Address", 1).wide(115),
        heldRow(), // interface
        slotRow(Made::Interval, "Uptime", 0xA).wide(60),
        numberRow("Ack. Timeout", 0xD).with(REPORTED).unit("us"),
        textRow("Quendrix Version", 0x22).with(REPORTED),
        separatorRow(),
        slotRow(Made::Unit, "AP Tx Limit", 0x4B).with(REPORTED),
        slotRow(Made::Unit, "Client Tx Limit", 0x4C).with(REPORTED),
        separatorRow(),
        slotRow(Made::Address, "Last IP", 0x29).with(REPORTED),
        separatorRow(),
        flagRow("AP", 0x6E).wide(45),
        flagRow("WDS", 0x6F).wide(25),
        flagRow("Compression", 0x70).with(REPORTED),
        flagRow("WMM Enabled", 0x54),
        tabRow("802.1x"),
        flagRow("802.1x Port Enabled", 0x53).with(REPORTED),
        namesRow(Made::Choice, "Authentication Type", 0x50, AUTHENTICATION_TYPES)
            .with(REPORTED)
            .startingAt(NO_AUTHENTICATION),
        namesRow(Made::Choice, "Encryption", 0x51, KEY_ALGORITHMS).with(OPTIONAL_VALUE),
        namesRow(Made::Choice, "Group Encryption", 0x52, KEY_ALGORITHMS).with(REPORTED),
        tabRow("Signal"),
        slotRow(Made::Fixed, "Last Activity", 0xC).scaled(MILLISECONDS).unit("s").wide(65),
        integerRow("Signal Strength", 7).unit("dBm").wide(80),
        integerRow("Tx Signal Strength", 0x28).with(REPORTED).unit("dBm"),
        integerRow("Signal To Noise", 0x4E).with(REPORTED).unit("dB"),
        heldRow(), // CCQ
        numberRow("P Throughput", 0x4D).with(REPORTED).unit("kbps"),
        heldRow(), // signal strengths
        tabRow("Tandrel"),
        namesRow(Made::Choice, "Framing Mode", 0x2A, FRAMING_MODES),
        numberRow("Framing Limit", 0x2B).with(REPORTED),
        numberRow("Framing Current Size", 0x48).with(REPORTED),
        flagRow("Tandrel", 0x1F).with(REPORTED),
        tabRow("Statistics"),
        heldRow(), // rates
        pairRow("Tx/Rx Packets", 0x32, 0x3C, Made::DecimalPair).with(OPTIONAL_VALUE),
        pairRow("Tx/Rx Bytes", 0x33, 0x3D, Made::BytesPair).with(OPTIONAL_VALUE),
        separatorRow(),
        pairRow("Tx/Rx Frames", 0x34, 0x3E, Made::DecimalPair).with(OPTIONAL_VALUE),
        pairRow("Tx/Rx Frame Bytes", 0x35, 0x3F, Made::BytesPair).with(OPTIONAL_VALUE),
        separatorRow(),
        pairRow("Tx/Rx Hw Frames", 0x36, 0x40, Made::DecimalPair).with(OPTIONAL_VALUE),
        pairRow("Tx/Rx Hw. Frame Bytes", 0x37, 0x41, Made::BytesPair).with(OPTIONAL_VALUE),
        separatorRow(),
        pairRow("Tx/Rx Packed Frames", 0x10, 0x12, Made::DecimalPair).with(OPTIONAL_VALUE),
        pairRow("Tx/Rx Packed Bytes", 0xF, 0x11, Made::BytesPair).with(OPTIONAL_VALUE),
        slotRow(Made::Comment).with(REPORTED),
        heldRow(), // reset
    };
    // A new action needs only a function that takes the row and an entry here; the loop below
    // turns each entry into a menu slot in this order.
    static const struct {
        const char* caption;
        void (*action)(IObject*);
    } ACTIONS[] = {{"Copy to Access List", copyToAccessList},
                   {"Copy to Connect List", copyToConnectList},
                   {"Ping", pingStation},
                   {"MAC Ping", macPingStation},
                   {"Telnet", telnetStation},
                   {"MAC Telnet", macTelnetStation},
                   {"Lantern", lanternStation}};

    CMap& map = cmap("Registration");
    map.path(REGISTRATION_PATH).statusList(1).refresh(REFRESH_MS, REFRESH_SETTING);

    // The interface's names come before the table's.
    SEnum& iface = u32(senum("Interface"), 2);
    iface.enumeration = &cenum(ifacePath());
    StrengthListSlot& strengths = strengthListSlot("Signal Strengths");
    // Bound as an array, because this one field carries several numbers for a station.
    strengths.id(nv::u32_array_id(0x4A));

    // The slots in braces fill the held rows by position: the interface goes to the first, then
    // CCQ, signal strengths, rates and reset. Five held rows need five slots in the same order;
    // one moved alone would put a column under the wrong tab.
    addRows(map, ROWS, {wide(iface, 65), txRxCcq(), strengths, txRxRates(), resetCommand()});
    for (const auto& action : ACTIONS)
        map.add(rowAction(action.caption, action.action));
    // moduleHandle starts as null and is read here and in resetCommand, so it has to be set before
    // this table is built.
    map.icon(moduleHandle, 302, 0);
    // The second text repeats the caption of the "MAC Address" row and has to change together with
    // it.
    map.name("AP Client", "MAC Address", nullptr);
    return map;
}

PLUGIN_END

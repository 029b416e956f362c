// The registration table of the "Wireless Tables" service at 88, 1: the
// stations connected to the device's access points, read-only rows the
// host refreshes, with the row actions that reach a station or copy it
// into the access or connect list.
#include "plugins/wavor4/registration_actions.h"
#include "plugins/wavor4/slot_setters.h"
#include "plugins/wavor4/strength_list_slot.h"
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int REGISTRATION_PATH[] = {88, 1, HOST_PATH_END};
const unsigned int REFRESH_MS = 5000;
const unsigned int REFRESH_SETTING = 2;
const unsigned int NO_AUTHENTICATION = 0xFFFFFFFFu;
const unsigned int RESET_COMMAND = 1;
const unsigned int MILLISECONDS = 1000;

const char* const AUTHENTICATION_TYPES[] = {"WPA PSK", "WPA2 PSK", "WPA EAP", "WPA2 EAP", nullptr};
const char* const KEY_ALGORITHMS[] = {"none", "40bit wep", "104 bit wep", "aes-ccm", nullptr};
const char* const FRAMING_MODES[] = {"none", "", "best fit", "exact size", "dynamic size", nullptr};

template <class S> S& u32(S& slot, unsigned int field)
{
    slot.id(nv::u32_id(field));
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

WAVOR4_MAKER SEnum& choice(const char* caption, unsigned int field, const char* const* names)
{
    SEnum& slot = u32(senum(caption), field);
    slot.enumeration = &cenum(names);
    return slot;
}

// A transmit and a receive counter in one column, counted (sdecimal) or
// in bytes (sbytes).
template <class S> STuple& txRx(const char* caption, S& (*kind)(const char*), unsigned int tx, unsigned int rx)
{
    STuple& tuple = stuple(caption);
    addAll(tuple, {u32(kind(nullptr), tx), u32(kind(nullptr), rx)});
    tuple.optional = true;
    return tuple;
}

STuple& txRxRates()
{
    STuple& tuple = stuple("Tx/Rx Rate");
    addAll(tuple, {text(nullptr, 9), text(nullptr, 8)});
    tuple.optional = true;
    tuple.width = 65;
    return tuple;
}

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
    CMap& map = cmap("Registration");
    map.path(REGISTRATION_PATH).statusList(1).refresh(REFRESH_MS, REFRESH_SETTING);

    SMACAddress& mac = smacAddress("MAC Address");
    mac.id(nv::raw_id(1));
    SEnum& iface = u32(senum("Interface"), 2);
    iface.enumeration = &cenum(ifacePath());
    SInterval& uptime = u32(sinterval("Uptime"), 0xA);
    SIPAddress& lastIp = sipAddress("Last IP");
    lastIp.id(nv::be32_id(0x29));
    SEnum& authentication = reported(choice("Authentication Type", 0x50, AUTHENTICATION_TYPES));
    authentication.defaultValue = NO_AUTHENTICATION;
    SFixedPoint& lastActivity = u32(sfixedPoint("Last Activity"), 0xC);
    lastActivity.divisor = MILLISECONDS;
    StrengthListSlot& strengths = strengthListSlot("Signal Strengths");
    strengths.id(nv::u32_array_id(0x4A));

    addAll(map, {stab("General"),
                 wide(text("Radio Name", 0x21), 80),
                 wide(mac, 115),
                 wide(iface, 65),
                 wide(uptime, 60),
                 unit(reported(u32(snumber("Ack. Timeout"), 0xD)), "us"),
                 reported(text("Quendrix Version", 0x22)),
                 sseparator(nullptr),
                 reported(u32(sunit("AP Tx Limit"), 0x4B)),
                 reported(u32(sunit("Client Tx Limit"), 0x4C)),
                 sseparator(nullptr),
                 reported(lastIp),
                 sseparator(nullptr),
                 wide(flag("AP", 0x6E), 45),
                 wide(flag("WDS", 0x6F), 25),
                 reported(flag("Compression", 0x70)),
                 flag("WMM Enabled", 0x54),
                 stab("802.1x"),
                 reported(flag("802.1x Port Enabled", 0x53)),
                 authentication,
                 optionalSlot(choice("Encryption", 0x51, KEY_ALGORITHMS)),
                 reported(choice("Group Encryption", 0x52, KEY_ALGORITHMS)),
                 stab("Signal"),
                 wide(unit(lastActivity, "s"), 65),
                 wide(unit(u32(sinteger("Signal Strength"), 7), "dBm"), 80),
                 unit(reported(u32(sinteger("Tx Signal Strength"), 0x28)), "dBm"),
                 unit(reported(u32(sinteger("Signal To Noise"), 0x4E)), "dB"),
                 txRxCcq(),
                 unit(reported(u32(snumber("P Throughput"), 0x4D)), "kbps"),
                 strengths,
                 stab("Tandrel"),
                 choice("Framing Mode", 0x2A, FRAMING_MODES),
                 reported(u32(snumber("Framing Limit"), 0x2B)),
                 reported(u32(snumber("Framing Current Size"), 0x48)),
                 reported(flag("Tandrel", 0x1F)),
                 stab("Statistics"),
                 txRxRates(),
                 txRx("Tx/Rx Packets", sdecimal, 0x32, 0x3C),
                 txRx("Tx/Rx Bytes", sbytes, 0x33, 0x3D),
                 sseparator(nullptr),
                 txRx("Tx/Rx Frames", sdecimal, 0x34, 0x3E),
                 txRx("Tx/Rx Frame Bytes", sbytes, 0x35, 0x3F),
                 sseparator(nullptr),
                 txRx("Tx/Rx Hw Frames", sdecimal, 0x36, 0x40),
                 txRx("Tx/Rx Hw. Frame Bytes", sbytes, 0x37, 0x41),
                 sseparator(nullptr),
                 txRx("Tx/Rx Packed Frames", sdecimal, 0x10, 0x12),
                 txRx("Tx/Rx Packed Bytes", sbytes, 0xF, 0x11),
                 reported(scomment(nullptr)),
                 resetCommand(),
                 rowAction("Copy to Access List", copyToAccessList),
                 rowAction("Copy to Connect List", copyToConnectList),
                 rowAction("Ping", pingStation),
                 rowAction("MAC Ping", macPingStation),
                 rowAction("Telnet", telnetStation),
                 rowAction("MAC Telnet", macTelnetStation),
                 rowAction("Lantern", lanternStation)});
    map.icon(moduleHandle, 302, 0);
    map.name("AP Client", "MAC Address", nullptr);
    return map;
}

PLUGIN_END

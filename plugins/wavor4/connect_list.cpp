// The station's connect list of the "Wireless Tables" service at 88, 15:
// one rule an object, saying on which wireless interface the station may
// connect to which access point, and with which security profile.
#include "plugins/host/field_predicates.h"
#include "plugins/wavor4/slot_rows.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int CONNECT_LIST_PATH[] = {88, 15, HOST_PATH_END};
const unsigned int PROFILES_PATH[] = {88, 14, HOST_PATH_END};
const unsigned int NO_PROFILE = 0xFFFFFFFFu;
const int WEAKEST_SIGNAL = -120;
const int STRONGEST_SIGNAL = 120;

} // namespace

CMap& buildConnectList()
{
    static constexpr SlotRow ROWS[] = {
        heldRow(), // interface
        slotRow(Made::Mac, "MAC Address", 3).with(OPTIONAL_VALUE).wide(115),
        flagRow("Connect", 1).startingAt(1).wide(45),
        separatorRow(),
        textRow("SSID", 4).with(OPTIONAL_VALUE),
        textRow("Area Prefix", 7).with(OPTIONAL_VALUE).wide(60),
        separatorRow(),
        rangeRow(Made::IntegerRange, "Signal Strength Range", 5, 8)
            .bounded(static_cast<unsigned int>(WEAKEST_SIGNAL), STRONGEST_SIGNAL)
            .wide(60),
        heldRow(), // security profile
        slotRow(Made::Enable),
        slotRow(Made::Comment),
    };
    CMap& map = cmap("Connect List");
    map.path(CONNECT_LIST_PATH).hostFlag(1);

    SEnum& iface = senum("Interface");
    iface.id(nv::u32_id(2));
    iface.enumeration = &cenum(mapfilter{ifacePath(), isType35});
    iface.width = 100;
    SEnum& profile = senum("Security Profile");
    profile.id(nv::u32_id(6));
    profile.enumeration = &cenum(defenum(PROFILES_PATH, NO_PROFILE, "none"));
    profile.width = 60;
    addRows(map, ROWS, {iface, profile});
    map.icon(moduleHandle, 302, 0);
    map.name("Station Connect Rule", "MAC Address", nullptr);
    return map;
}

PLUGIN_END

// The station's connect list of the "Wireless Tables" service at 88, 15:
// one rule an object, saying on which wireless interface the station may
// connect to which access point, and with which security profile.
#include "plugins/host/field_predicates.h"
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int CONNECT_LIST_PATH[] = {88, 15, HOST_PATH_END};
const unsigned int PROFILES_PATH[] = {88, 14, HOST_PATH_END};
const unsigned int NO_PROFILE = 0xFFFFFFFFu;
const int WEAKEST_SIGNAL = -120;
const int STRONGEST_SIGNAL = 120;

template <class S> S& wide(S& slot, int width)
{
    slot.width = width;
    return slot;
}

template <class S> S& optionalSlot(S& slot)
{
    slot.optional = true;
    return slot;
}

} // namespace

CMap& buildConnectList()
{
    CMap& map = cmap("Connect List");
    map.path(CONNECT_LIST_PATH).hostFlag(1);

    SEnum& iface = senum("Interface");
    iface.id(nv::u32_id(2));
    iface.enumeration = &cenum(mapfilter{ifacePath(), isType35});
    SMACAddress& mac = smacAddress("MAC Address");
    mac.id(nv::raw_id(3));
    SBool& connect = sbool("Connect");
    connect.id(nv::bool_id(1));
    connect.defaultOn = true;
    SString& ssid = sstring("SSID");
    ssid.id(nv::string_id(4));
    SString& area = sstring("Area Prefix");
    area.id(nv::string_id(7));
    SIntegerRange& signal = sintegerRange("Signal Strength Range");
    signal.id(nv::u32_id(5), nv::u32_id(8));
    signal.minimum = WEAKEST_SIGNAL;
    signal.maximum = STRONGEST_SIGNAL;
    SEnum& profile = senum("Security Profile");
    profile.id(nv::u32_id(6));
    profile.enumeration = &cenum(defenum(PROFILES_PATH, NO_PROFILE, "none"));

    addAll(map, {wide(iface, 100), wide(optionalSlot(mac), 115), wide(connect, 45), sseparator(nullptr),
                 optionalSlot(ssid), wide(optionalSlot(area), 60), sseparator(nullptr), wide(signal, 60),
                 wide(profile, 60), senable(nullptr), scomment(nullptr)});
    map.icon(moduleHandle, 302, 0);
    map.name("Station Connect Rule", "MAC Address", nullptr);
    return map;
}

PLUGIN_END

// The WDS link interface of the "Wireless Tables" service (interface
// type 36): a link to a peer's address, bound to a master interface and
// shown under it.
#include "plugins/host/field_predicates.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int WDS_INTERFACE_TYPE = 36;
const unsigned char FLAG_BIT_4 = 4; // a host flag bit; its effect is the host's

} // namespace

CMap& buildWdsInterface()
{
    CMap& map = cmap("WDS");
    map.inherit("wlan", WDS_INTERFACE_TYPE).interfaceMapFlags(1, 0).treeOn("Master Interface");

    SMACAddress& mac = smacAddress("MAC Address");
    mac.id(nv::raw_id(0x3E9));
    mac.readOnly = true;
    mac.optional = true;
    mac.flags |= FLAG_BIT_4;
    SEnum& master = senum("Master Interface");
    master.id(nv::u32_id(0x7D2));
    master.enumeration = &cenum(mapfilter{ifacePath(), hasCapsBit11});
    SMACAddress& peer = smacAddress("WDS Address");
    peer.id(nv::raw_id(0x7D1));
    SFlag& active = sflag("active");
    active.letter = "A";
    active.id(nv::bool_id(0x7D3));

    map.add(mac).add(stab("WDS")).add(master).add(peer).add(active);
    map.icon(moduleHandle, 301, 0);
    map.name("Interface", "Name", "wds");
    return map;
}

PLUGIN_END

// The WDS link interface of the "Wireless Tables" service (interface
// type 36): a link to a peer's address, bound to a master interface and
// shown under it.
#include "plugins/host/field_predicates.h"
#include "plugins/wavor4/slot_rows.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int WDS_INTERFACE_TYPE = 36;
const unsigned char FLAG_BIT_4 = 4; // a host flag bit; its effect is the host's

} // namespace

CMap& buildWdsInterface()
{
    static constexpr const char* const ACTIVE[] = {"A", nullptr};
    static constexpr SlotRow ROWS[] = {
        slotRow(Made::Mac, "MAC Address", 0x3E9).with(REPORTED).hostFlag(FLAG_BIT_4),
        tabRow("WDS"),
        heldRow(), // master interface
        slotRow(Made::Mac, "WDS Address", 0x7D1),
        namesRow(Made::Letter, "active", 0x7D3, ACTIVE),
    };
    CMap& map = cmap("WDS");
    map.inherit("wlan", WDS_INTERFACE_TYPE).interfaceMapFlags(1, 0).treeOn("Master Interface");
    SEnum& master = senum("Master Interface");
    master.id(nv::u32_id(0x7D2));
    master.enumeration = &cenum(mapfilter{ifacePath(), hasCapsBit11});
    addRows(map, ROWS, {master});
    map.icon(moduleHandle, 301, 0);
    map.name("Interface", "Name", "wds");
    return map;
}

PLUGIN_END

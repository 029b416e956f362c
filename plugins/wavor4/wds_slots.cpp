// The WDS settings of an access point's interface: the mode, the bridge
// that dynamic links join, and the links' cost. The card maps and the
// virtual access point each take a list of their own.
#include "plugins/host/field_predicates.h"
#include "plugins/wavor4/slot_rows.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int NO_BRIDGE = 0xFFFFFFFFu;
const unsigned int BRIDGE_TYPE = 12;
const unsigned int BONDING_TYPE = 46;

const char* const WDS_MODES[] = {"disabled", "static", "dynamic", "static mesh", "dynamic mesh", nullptr};

// Interfaces that a WDS link can join as its default bridge.
bool isBridgeLike(IObject* object)
{
    static ASlotRef type = {"type", nullptr};
    static bool resolved = false;
    unsigned int value = slotValueOf(type, resolved, object);
    return value == BRIDGE_TYPE || value == BONDING_TYPE;
}

} // namespace

SlotList& buildWdsSlots()
{
    static constexpr SlotRow ROWS[] = {
        tabRow("WDS"),
        heldRow(), // mode
        heldRow(), // default bridge
        separatorRow().when("adv"),
        numberRow("WDS Default Cost", 0x80A).when("adv"),
        rangeRow(Made::NumberRange, "WDS Cost Range", 0x80B, 0x80C).when("adv"),
        separatorRow(),
        flagRow("WDS Ignore SSID", 0x808),
    };
    // The modes' names come before the bridges'.
    SEnum& mode = senum("WDS Mode");
    mode.id(nv::u32_id(0x804));
    mode.enumeration = &cenum(WDS_MODES);
    SEnum& bridge = senum("WDS Default Bridge");
    bridge.id(nv::u32_id(0x805));
    bridge.enumeration = &cenum(defenum(mapfilter{ifacePath(), isBridgeLike}, NO_BRIDGE, "none"));
    SlotList& list = slotList();
    addRows(list, ROWS, {mode, bridge});
    return list;
}

PLUGIN_END

// The WDS settings of an access point's interface: the mode, the bridge
// that dynamic links join, and the links' cost. The card maps and the
// virtual access point each take a list of their own.
#include "plugins/host/field_predicates.h"
#include "plugins/wavor4/slot_setters.h"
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
    SEnum& mode = senum("WDS Mode");
    mode.id(nv::u32_id(0x804));
    mode.enumeration = &cenum(WDS_MODES);
    SEnum& bridge = senum("WDS Default Bridge");
    bridge.id(nv::u32_id(0x805));
    bridge.enumeration = &cenum(defenum(mapfilter{ifacePath(), isBridgeLike}, NO_BRIDGE, "none"));
    SNumber& cost = snumber("WDS Default Cost");
    cost.id(nv::u32_id(0x80A));
    SNumberRange& costRange = snumberRange("WDS Cost Range");
    costRange.id(nv::u32_id(0x80B), nv::u32_id(0x80C));
    SBool& ignoreSsid = sbool("WDS Ignore SSID");
    ignoreSsid.id(nv::bool_id(0x808));

    SlotList& list = slotList();
    list.add(stab("WDS"))
        .add(mode)
        .add(bridge)
        .add(when(sseparator(nullptr), "adv"))
        .add(when(cost, "adv"))
        .add(when(costRange, "adv"))
        .add(sseparator(nullptr))
        .add(ignoreSsid);
    return list;
}

PLUGIN_END

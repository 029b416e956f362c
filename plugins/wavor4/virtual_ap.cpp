// The virtual access point of the "Wireless Tables" service: an access
// point that runs on a card (any card map), shown under its master
// interface, with the advanced settings behind the form's mode toggle.
#include "plugins/host/field_predicates.h"
#include "plugins/wavor4/mode_toggle.h"
#include "plugins/wavor4/slot_rows.h"
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int ANY_CARD = 0xFFFFFFFFu;
const unsigned int PROFILES_PATH[] = {88, 14, HOST_PATH_END};
const unsigned int MOST_STATIONS = 2007;
const unsigned int POST_2_9_25 = 1;

const char* const PROPRIETARY_EXTENSIONS[] = {"pre-2.9.25", "post-2.9.25", nullptr};
const char* const WMM_SUPPORT[] = {"disabled", "enabled", "required", nullptr};

WAVOR4_MAKER SEnum& choice(const char* caption, unsigned int field, CEnum& names)
{
    SEnum& slot = senum(caption);
    slot.id(nv::u32_id(field));
    slot.enumeration = &names;
    return slot;
}

} // namespace

CMap& buildVirtualAP()
{
    static constexpr SlotRow WIRELESS[] = {
        heldRow(), // the first tab
        heldRow(), // master interface
        textRow("Area", 0x8B2).with(OPTIONAL_VALUE).when("adv"),
        heldRow(), // security profile
        separatorRow().when("adv"),
        numberRow("Max Station Count", 0x7F9).bounded(1, MOST_STATIONS).startingAt(MOST_STATIONS).when("adv"),
        heldRow(), // proprietary extensions
        namesRow(Made::Choice, "WMM Support", 0x841, WMM_SUPPORT).when("adv"),
        separatorRow(),
        slotRow(Made::Unit, "Default AP Tx Rate", 0x83D).with(OPTIONAL_VALUE).unit("bps"),
        slotRow(Made::Unit, "Default Client Tx Rate", 0x83E).with(OPTIONAL_VALUE).unit("bps"),
        separatorRow(),
        flagRow("Default Authenticate", 0x7EE).startingAt(1),
        flagRow("Default Forward", 0x7EF).startingAt(1),
        flagRow("Hide SSID", 0x802),
    };
    CMap& map = cmap("VirtualAP");
    map.inherit("ath", ANY_CARD).interfaceMapFlags(1, 0).treeOn("Master Interface");

    STab& wireless = stab("Wireless");
    wireless.firstTab = true;
    // The extensions' names come first, then the master's and the
    // profiles'; the table's own after them.
    SEnum& extensions = choice("Proprietary Extensions", 0x840, cenum(PROPRIETARY_EXTENSIONS));
    extensions.defaultValue = POST_2_9_25;
    extensions.condition = "adv";
    SEnum& master = choice("Master Interface", 0x803, cenum(mapfilter{ifacePath(), hasCapsBit11}));
    SEnum& profile = choice("Security Profile", 0x8B1, cenum(PROFILES_PATH));
    addRows(map, WIRELESS, {wireless, master, profile, extensions});
    map.add(buildWdsSlots());
    SNumber& clients = snumber("Registered Clients");
    clients.id(nv::u32_id(0xC26));
    clients.readOnly = true;
    addAll(map, {stab("Status"), clients, modeSeparator(), modeToggle()});
    map.add(advancedModeCondition());
    map.icon(moduleHandle, 301, 0);
    map.name("Interface", "Name", "wlan");
    return map;
}

PLUGIN_END

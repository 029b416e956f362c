// The virtual access point of the "Wireless Tables" service: an access
// point that runs on a card (any card map), shown under its master
// interface, with the advanced settings behind the form's mode toggle.
#include "plugins/host/field_predicates.h"
#include "plugins/wavor4/mode_toggle.h"
#include "plugins/wavor4/slot_setters.h"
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

WAVOR4_MAKER SUnit& defaultRate(const char* caption, unsigned int field)
{
    SUnit& slot = sunit(caption);
    slot.id(nv::u32_id(field));
    slot.optional = true;
    slot.postfix = "bps";
    return slot;
}

SBool& flag(const char* caption, unsigned int field, bool on)
{
    SBool& slot = sbool(caption);
    slot.id(nv::bool_id(field));
    slot.defaultOn = on;
    return slot;
}

} // namespace

CMap& buildVirtualAP()
{
    CMap& map = cmap("VirtualAP");
    map.inherit("ath", ANY_CARD).interfaceMapFlags(1, 0).treeOn("Master Interface");

    STab& wireless = stab("Wireless");
    wireless.firstTab = true;
    SString& area = sstring("Area");
    area.id(nv::string_id(0x8B2));
    SNumber& stations = snumber("Max Station Count");
    stations.id(nv::u32_id(0x7F9));
    SEnum& extensions = choice("Proprietary Extensions", 0x840, cenum(PROPRIETARY_EXTENSIONS));
    extensions.defaultValue = POST_2_9_25;
    SNumber& clients = snumber("Registered Clients");
    clients.id(nv::u32_id(0xC26));
    clients.readOnly = true;

    addAll(map, {wireless, choice("Master Interface", 0x803, cenum(mapfilter{ifacePath(), hasCapsBit11})),
                 when(optionalSlot(area), "adv"), choice("Security Profile", 0x8B1, cenum(PROFILES_PATH)),
                 when(sseparator(nullptr), "adv"),
                 when(startingAt(bounded(stations, 1, MOST_STATIONS), MOST_STATIONS), "adv"), when(extensions, "adv"),
                 when(choice("WMM Support", 0x841, cenum(WMM_SUPPORT)), "adv"), sseparator(nullptr),
                 defaultRate("Default AP Tx Rate", 0x83D), defaultRate("Default Client Tx Rate", 0x83E),
                 sseparator(nullptr), flag("Default Authenticate", 0x7EE, true), flag("Default Forward", 0x7EF, true),
                 flag("Hide SSID", 0x802, false)});
    map.add(buildWdsSlots());
    addAll(map, {stab("Status"), clients, modeSeparator(), modeToggle()});
    map.add(advancedModeCondition());
    map.icon(moduleHandle, 301, 0);
    map.name("Interface", "Name", "wlan");
    return map;
}

PLUGIN_END

// The object window of a virtual access point: the host's general tab
// with its MAC address and ARP, the wireless settings over its master
// card, its WDS settings, the registered clients of its status record
// and the host's traffic tab.
#include "plugins/wavor2/virtual_ap.h"
#include "plugins/wavor2/wds_interface.h"
#include "plugins/wavor2/wireless_card_records.h"
#include "plugins/wavor2/wireless_service.h"

WAVOR2_BEGIN

namespace {

// Each table ends at the entry with a null text, not at a value, so 0 can be a real choice at the
// front.
const MapEntry EXTENSIONS[] = {{0, "pre-2.9.25"}, {1, "post-2.9.25"}, {0, nullptr}};
const MapEntry WDS_MODES[] = {{0, "disabled"}, {1, "static"}, {2, "dynamic"}, {0, nullptr}};
const unsigned int MIN_STATIONS = 1, MAX_STATIONS = 2007;
// The value that stands for no bridge; it is offered as "none" beside the real bridges.
const unsigned int NO_BRIDGE = 0xFFFFFFFFu;
const unsigned int BRIDGE_TYPE = 12;

// Tests the pointer before reading the type, so a null row is left out of the list.
bool isBridgeInterface(IObject* row) { return row && row->getType() == BRIDGE_TYPE; }

} // namespace

// The views get pointers to this object's own members, so the form works on the object itself.
// Views land on the tab added last, which makes the order of the calls the layout of the window.
IBase* VirtualApInterface::createWindow(IBase* parent)
{
    // An id of 0xFFFFFFFF marks an access point that is still new. It gets its name before the
    // general tab is built; an existing one keeps the name it has.
    if (getID() == 0xFFFFFFFFu)
        name = getUnusedInterfaceName("wlan");
    IObjectWindow* w = createObjectWindow(parent, this, true);
    // The status record is allocated further down, so nothing has to be released on this way out.
    if (!w)
        return nullptr;
    createGeneralTab(w, this, false);
    w->addView("MAC Address", macAddressView(&macAddress, true), NO_GROUP);
    w->addView("ARP", enumView(&arp, createArpsEnum()), NO_GROUP);

    w->addTab(WIRELESS_CAPTION);
    // The choice is also what getParentId returns, so it decides under which interface this one
    // belongs.
    w->addView("Master Interface", enumView(&masterInterface, createFilteredInterfaceEnum(canBeMasterInterface)),
               NO_GROUP);
    w->addView("SSID", optStringView(&ssid, 0, 0xFFFFFFFFu), NO_GROUP);
    w->addView("Area", optStringView(&area, 0, 0xFFFFFFFFu), NO_GROUP);
    // Either the service or its profile map may be missing; the row is then still added, with a
    // null list of choices.
    WirelessService* service = currentWirelessService();
    IObjectMap* profiles = service ? service->securityProfiles() : nullptr;
    w->addView("Security Profile", enumView(&securityProfile, profiles ? profiles->objectEnum() : nullptr), NO_GROUP);
    w->addView("Max Station Count", numberView(&maxStationCount, 10, MIN_STATIONS, MAX_STATIONS, "", false), NO_GROUP);
    w->addView("Proprietary Extensions", enumView(&proprietaryExtensions, createEnum(EXTENSIONS)), NO_GROUP);
    w->addBreak();
    w->addView("Default AP Tx Limit", numberView(&defaultApTxRate, 10, 0, 0xFFFFFFFFu, "bps", true), NO_GROUP);
    w->addView("Default Client Tx Limit", numberView(&defaultClientTxRate, 10, 0, 0xFFFFFFFFu, "bps", true), NO_GROUP);
    w->addBreak();
    w->addView("Default Authenticate", booleanView(&defaultAuthenticate), NO_GROUP);
    w->addView("Default Forward", booleanView(&defaultForward), NO_GROUP);
    w->addView("Hide SSID", booleanView(&hideSsid), NO_GROUP);

    w->addTab("WDS");
    w->addView("WDS Mode", enumView(&wdsMode, createEnum(WDS_MODES)), NO_GROUP);
    // The inner list keeps the bridges alone; the outer one adds NO_BRIDGE, which no bridge row
    // would supply.
    w->addView("WDS Default Bridge",
               enumView(&wdsDefaultBridge,
                        createDefaultEnum(createFilteredInterfaceEnum(isBridgeInterface), NO_BRIDGE, "none")),
               NO_GROUP);
    w->addBreak();
    w->addView("WDS Default Cost", numberView(&wdsDefaultCost, 10, 0, 0xFFFFFFFFu, "", false), NO_GROUP);
    w->addView("WDS Cost Range", rangeView(wdsCostRange, 10, 0, 0xFFFFFFFFu), NO_GROUP);
    w->addBreak();
    w->addView("WDS Ignore SSID", booleanView(&wdsIgnoreSsid), NO_GROUP);

    // This function holds its own reference while the tab and the client row, which points into
    // the record, are built. After the release below, the record lives by the references taken
    // while building the window.
    WirelessInterfaceStatus* status = new WirelessInterfaceStatus;
    status->acquire();
    createStatusTab(w, status);
    w->addView("Registered Clients", roNumberView(&status->registeredClients, 10, ""), NO_GROUP);
    status->release();
    createTrafficTab(w, this);
    w->finish();
    return w;
}

WAVOR2_END

// The interface tables under the host's wireless group (launcher order
// 99), registered in the constructor's order: the base interface and card
// maps, the virtual access point, WDS, Tandrel Dual, the access list, the
// registration table, the connect list and the security profiles.
#include "plugins/wavor4/power_rows.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

IBase* buildWirelessTables()
{
    CService service("Wireless", "Wireless Tables", nullptr, 99);
    service.add(buildWlanMap());
    service.add(buildAthMap());
    addCardMaps(service);
    service.add(buildVirtualAP());
    service.add(buildWdsInterface());
    service.add(buildTandrelDual());
    service.add(buildAccessList());
    service.add(buildRegistrationTable());
    service.add(buildConnectList());
    service.add(buildSecurityProfiles());
    buildPowerRowTypes();
    return service.service();
}

PLUGIN_END

// The interface tables under the host's wireless group (launcher order
// 99), registered in the constructor's order. Of its types the WDS
// interface, the access and connect lists and the security profiles are
// built; the base interface, card and virtual access point types come
// before them, Tandrel Dual after WDS and the registration table between
// the two lists.
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

IBase* buildWirelessTables()
{
    CService service("Wireless", "Wireless Tables", nullptr, 99);
    service.add(buildWdsInterface());
    service.add(buildAccessList());
    service.add(buildConnectList());
    service.add(buildSecurityProfiles());
    return service.service();
}

PLUGIN_END

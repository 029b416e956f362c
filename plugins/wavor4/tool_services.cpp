// The interface tables under the host's wireless group (launcher order
// 99), registered in the constructor's order. Of its types the connect
// list and the security profiles are built; the interface and card types,
// the access list and the registration table come before them.
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

IBase* buildWirelessTables()
{
    CService service("Wireless", "Wireless Tables", nullptr, 99);
    service.add(buildConnectList());
    service.add(buildSecurityProfiles());
    return service.service();
}

PLUGIN_END

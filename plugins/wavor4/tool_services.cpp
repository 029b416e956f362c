// The interface tables under the host's wireless group (launcher order
// 99), registered in the constructor's order. Of its types the security
// profiles are built; the interface, card and list types come before them.
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

IBase* buildWirelessTables()
{
    CService service("Wireless", "Wireless Tables", nullptr, 99);
    service.add(buildSecurityProfiles());
    return service.service();
}

PLUGIN_END

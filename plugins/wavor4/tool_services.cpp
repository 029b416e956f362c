// The service whose types are not built yet: the interface tables under
// the host's wireless group (launcher order 99). It registers under its
// name in the constructor's order; its types come with the interface,
// list and profile builders.
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

IBase* buildWirelessTables()
{
    CService service("Wireless", "Wireless Tables", nullptr, 99);
    return service.service();
}

PLUGIN_END

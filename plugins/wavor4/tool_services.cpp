// The services whose types are not built yet: the interface tables under
// the host's wireless group (launcher order 99) and the snooper tool (500).
// Each registers under its name in the constructor's order; their types
// come with the interface, list, profile and snooper builders.
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

IBase* buildWirelessTables()
{
    CService service("Wireless", "Wireless Tables", nullptr, 99);
    return service.service();
}

IBase* buildSnooperService()
{
    CService service(nullptr, "Wireless Snooper", nullptr, 500);
    return service.service();
}

PLUGIN_END

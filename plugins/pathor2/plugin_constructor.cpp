/*
 * Clears the cached RIP key slots, then builds each service and registers it in the array's order
 * with the host's manager, which is held by a reference meanwhile; without a manager, services are
 * built but not registered.
 */
#include "plugins/pathor2/pathor2.h"

PLUGIN_BEGIN

namespace pathor2 {

void* moduleHandle = nullptr;

void pluginConstructor()
{
    forgetNewObjectSlots();
    IServiceManager* manager = getServiceManager();
    if (manager)
        manager->addRef();
    IBase* (*const builders[])() = {buildRouteFilters, buildRip,   buildOspf,       buildBgp,
                                    buildZtq,          buildRipng, buildPrefixLists};
    for (IBase* (*build)() : builders) {
        IBase* service = build();
        if (manager)
            manager->registerService(service);
    }
    if (manager)
        manager->release();
}

} // namespace pathor2

PLUGIN_END

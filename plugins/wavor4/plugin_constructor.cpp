#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

void* moduleHandle = nullptr;

namespace {

void registerWith(IServiceManager* manager, IBase* service)
{
    if (manager)
        manager->registerService(service);
}

} // namespace

void pluginConstructor()
{
    // Every counted-base object the plug-in makes from here on is
    // announced to the host, and checked by it when constructed.
    announceCountedObjectsToHost();
    IServiceManager* manager = getServiceManager();
    if (manager)
        manager->addRef();
    registerWith(manager, buildWirelessTables());
    registerWith(manager, buildAlignmentSettings());
    registerWith(manager, buildSnifferService());
    registerWith(manager, buildSnooperService());
    buildFrequencyUsageMap();
    buildScanResultMap();
    if (manager)
        manager->release();
}

PLUGIN_END

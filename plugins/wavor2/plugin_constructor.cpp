/*
 * Creates three services and hands them to the host's service manager, holding a reference to the
 * manager throughout.
 */
#include "plugins/wavor2/plugin_constructor.h"

#include "plugins/wavor2/aironet.h"
#include "plugins/wavor2/wavelan.h"
#include "plugins/wavor2/wireless_service.h"
#include "plugins/wavor2/support/ostream.h"

WAVOR2_BEGIN

void constructWavor2()
{
    IServiceManager* manager = getServiceManager();
    if (!manager) {
        logStream() << "ERROR: no service manager, wavor2 registers nothing" << endl;
        return;
    }
    manager->acquire();
    manager->registerService(new AironetService);
    manager->registerService(new WavelanService);
    WirelessService* wireless = new WirelessService;
    // The same object is made current and registered, and becomes current before the manager
    // receives it.
    setCurrentWirelessService(wireless);
    manager->registerService(wireless);
    manager->release();
}

WAVOR2_END

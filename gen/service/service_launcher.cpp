/*
 * Keeps one process-wide set of launcher calls, null until installed, so callers test each before
 * use.
 */
#include "gen/service/service_launcher.h"

#include "foundation/hook.h"

namespace {
ServiceLauncher installed;
}

ServiceLauncher setServiceLauncher(const ServiceLauncher& launcher)
{
    ServiceLauncher previous = installed;
    installed = launcher;
    return previous;
}

const ServiceLauncher& serviceLauncher() { return installed; }

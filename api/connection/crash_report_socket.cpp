#include "api/connection/crash_report_socket.h"

#include "foundation/hook.h"

static CrashReportSocketHook installed = nullptr;

CrashReportSocketHook setCrashReportSocketHook(CrashReportSocketHook hook) { return exchangeHook(installed, hook); }

void reportCrashSocket(uint64_t socket)
{
    if (installed)
        installed(socket);
}

#include "api/connection/crash_report_socket.h"

static CrashReportSocketHook installed = nullptr;

CrashReportSocketHook setCrashReportSocketHook(CrashReportSocketHook hook)
{
    CrashReportSocketHook old = installed;
    installed = hook;
    return old;
}

void reportCrashSocket(uint64_t socket)
{
    if (installed)
        installed(socket);
}

#include "api/connection/crash_report_socket.h"

#include "foundation/hook.h"

static CrashReportSocketHook installed = nullptr;
// The socket the hook was last given, remembered even without a hook so
// that a hook installed later never misses a close.
static uint64_t reported = NO_CRASH_SOCKET;

CrashReportSocketHook setCrashReportSocketHook(CrashReportSocketHook hook) { return exchangeHook(installed, hook); }

void reportCrashSocket(uint64_t socket)
{
    reported = socket;
    if (installed)
        installed(socket);
}

void reportCrashSocketClosed(uint64_t socket)
{
    if (socket == NO_CRASH_SOCKET || socket != reported)
        return;
    reported = NO_CRASH_SOCKET;
    if (installed)
        installed(NO_CRASH_SOCKET);
}

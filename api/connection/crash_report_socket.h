#pragma once
// The connection hands every socket it connects or takes over to the crash
// reporter, which the application owns and installs here.
#include <stdint.h>

typedef void (*CrashReportSocketHook)(uint64_t socket);
CrashReportSocketHook setCrashReportSocketHook(CrashReportSocketHook hook);
// Passes the handle on to the installed hook; without one nothing is sent.
void reportCrashSocket(uint64_t socket);

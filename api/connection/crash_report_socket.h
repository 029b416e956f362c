#pragma once
// The connection hands every socket it connects or takes over to the crash
// reporter, which the application owns and installs here, and takes it back
// when it closes that socket: a handle the system hands out again later must
// never receive a report meant for the closed link.
#include <stdint.h>

// What the hook receives when the reported socket closed: no link, the
// report goes to the log only.
enum : uint64_t { NO_CRASH_SOCKET = 0xFFFFFFFFFFFFFFFFull };

typedef void (*CrashReportSocketHook)(uint64_t socket);
CrashReportSocketHook setCrashReportSocketHook(CrashReportSocketHook hook);
// Passes the handle on to the installed hook; without one nothing is sent.
void reportCrashSocket(uint64_t socket);
// The connection is closing the socket: when it is the one last reported,
// the hook receives NO_CRASH_SOCKET; another connection's socket stays.
void reportCrashSocketClosed(uint64_t socket);

#include "app/start/process_age.h"
#include <windows.h>

namespace {

uint64_t fileTimeValue(const FILETIME& time)
{
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

} // namespace

uint32_t millisecondsSinceProcessCreation()
{
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user))
        return 0;
    // The precise clock: the plain one may lag by a scheduler tick.
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    return millisecondsBetween(fileTimeValue(created), fileTimeValue(now));
}

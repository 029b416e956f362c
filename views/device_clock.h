#pragma once
// The device's time as the session keeps it. The application installs the
// session's clock; until then (and without a session) every value is 0.
#include <stdint.h>

class DeviceClock {
public:
    virtual ~DeviceClock() {}
    virtual uint64_t clock() = 0;
    virtual uint64_t date() = 0;
    // Seconds added to UTC to give the device's local time.
    virtual int32_t gmtOffset() = 0;
    // The device's uptime in seconds, counted on between reads.
    virtual uint64_t now() = 0;
    // Hundredths of a second since 1970; 0 while there is no device time.
    virtual uint64_t bootTime() = 0;
};

// Null restores the default. The caller keeps the clock alive while installed.
DeviceClock* setDeviceClock(DeviceClock* clock);

uint64_t deviceClock();
uint64_t deviceDate();
int32_t deviceGmtOffset();
uint64_t deviceTime();
uint64_t updateBootTime();

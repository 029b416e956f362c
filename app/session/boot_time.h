#pragma once
// The device's boot time in hundredths of a second since 1970, worked out
// from its clock and its uptime. The first value is kept; later ones replace
// it only when they drift by more than two seconds (the uptime and the
// clock are read at different moments).
#include <stdint.h>

class BootTime {
public:
    static const uint64_t DRIFT = 200;

    BootTime() : kept(0) {}
    // date and time in seconds, the uptime in hundredths. 0 while the
    // clock or the uptime is unknown, and for an uptime longer than the
    // clock (no boot before 1970).
    uint64_t update(uint64_t date, uint64_t time, uint64_t uptimeHundredths);
    uint64_t value() const { return kept; }

private:
    uint64_t kept;
};

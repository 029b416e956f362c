#pragma once
// Convertors of durations, dates, clock values, time zones and ages. Dates
// are UTC; "now" and the boot time are the device's (views/device_clock.h).
#include "views/convertor.h"

// u32 in 1/unit seconds; a maximum of 0xFFFFFFFF means none.
IConvertor* intervalConvertor(unsigned int minimum, unsigned int maximum, unsigned int unit);
// u32 seconds since 1970.
IConvertor* dateConvertor();
// u32 stamp; relative to the device's boot in 1/divisor seconds, optionally
// shown in the device's local time.
IConvertor* dateAndTimeConvertor(bool fromBoot, unsigned int divisor, bool localTime);
// u32 seconds: the date part, the time of day.
IConvertor* clockDateConvertor();
IConvertor* clockTimeConvertor();
// i32 offset in seconds, "+05:30".
IConvertor* timezoneConvertor();
// u32 stamp in 1/divisor seconds of the device clock, 0xFFFFFFFF for none;
// shown as the distance to the device's now, refreshed every second while
// its notifier has listeners.
IConvertor* ageConvertor(unsigned int divisor);

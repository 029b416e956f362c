#pragma once
// UTC calendar texts and readers of the time convertors, computed without
// the C library's time functions so every build gives the same answer.
#include <stdint.h>

#include "foundation/string.h"

// "%b/%d/%Y %H:%M:%S", or "%b/%d/%Y" when the time is not forced and is
// midnight. Empty for stamps the runtime cannot convert (after the year 3000).
string dateText(uint64_t seconds, bool forceTime);
// "%H:%M:%S" of the seconds of a day.
string clockText(uint32_t secondOfDay);

// "Mon/d/yyyy": a month name in any case, a day of 1 to 31 (not checked
// against the month) and a year of 1970 to 2029; nothing may follow.
bool readDateText(const char* text, uint32_t length, uint32_t* seconds);
// "h:m:s" with h <= 23 and m, s <= 59; nothing may follow.
bool readClockText(const char* text, uint32_t length, uint32_t* seconds);
// A date, optionally followed by blanks and a clock time.
bool readDateAndTimeText(const char* text, uint32_t length, uint32_t* seconds);
// "[+|-]h:m" into signed seconds.
bool readZoneText(const char* text, uint32_t length, int32_t* seconds);

// "[Dd ]hh:mm:ss[.fraction]" of a value in 1/unit seconds.
string intervalText(uint32_t value, uint32_t unit);
// A decimal number of seconds (with a fraction the unit allows), or
// "[Dd ]h:m:seconds"; the result in 1/unit seconds, wrapping in 32 bits.
bool readInterval(const string& text, unsigned int* value, unsigned int unit);

/*
 * Turns counts of seconds into date, clock and interval texts and reads such texts back, with
 * integer arithmetic alone. clockBefore writes backwards from the end of a buffer, so it serves
 * both a clock text and the tail of an interval. The readers take a text apart with ScanText, and
 * readDateAndTimeText adds up the results of the date and clock readers. They return false on a
 * mismatch and store a result only on success.
 */
#include "views/calendar.h"

#include "views/number_format.h"
#include "views/number_reader.h"
#include "views/scan_text.h"

namespace {

const char MONTHS[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const uint32_t MONTH_DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// The last second that the runtime's 64-bit time conversion accepts:
// 3000-12-31 23:59:59 UTC.
const uint64_t LAST_CONVERTIBLE = 32535215999ull;

struct CivilDate {
    uint32_t year;
    uint32_t month; // 1 to 12
    uint32_t day;
};

// Days since 1970-01-01 to a proleptic Gregorian date.
CivilDate civilFromDays(uint64_t days)
{
    // Shifted to 0000-03-01 so that leap days end each 400-year era.
    uint64_t z = days + 719468;
    // A 400-year era has 146097 days, so doe runs from 0 to 146096.
    uint64_t era = z / 146097;
    uint64_t doe = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives the year; the last term
    // keeps the era's final day in year 399.
    uint64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    uint64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Five months from March take 153 days, and mp counts months with March as 0. For days = 0,
    // doy is 306 and mp is 10, which gives January 1, 1970.
    uint64_t mp = (5 * doy + 2) / 153;
    CivilDate d;
    d.day = static_cast<uint32_t>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<uint32_t>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year that began before them, hence the extra
    // one.
    d.year = static_cast<uint32_t>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

bool sameNoCase(textref a, const char* b)
{
    for (uint32_t i = 0; i < a.length(); ++i) {
        // The test of b[i] keeps a longer name from reading past the end of b; the final return
        // refuses a shorter one such as Ja.
        if (!b[i] || lowerChar(a[i]) != lowerChar(b[i]))
            return false;
    }
    return b[a.length()] == '\0';
}

} // namespace

namespace {

// "hh:mm:ss" (the hours as many digits as they take) after the text.
// "hh:mm:ss" before `end`, at most CLOCK_ROOM characters (the hours of 2^32
// seconds have 7 digits).
const uint32_t CLOCK_ROOM = 13;
char* clockBefore(char* end, uint32_t s)
{
    char* p = decimalBefore(end, s % 60, 2);
    *--p = ':';
    p = decimalBefore(p, s / 60 % 60, 2);
    *--p = ':';
    // Hours are not reduced to a day: 90000 seconds give 25:00:00.
    return decimalBefore(p, s / 3600, 2);
}

} // namespace

string clockText(uint32_t s)
{
    char text[CLOCK_ROOM];
    const char* p = clockBefore(text + CLOCK_ROOM, s);
    return string(p, static_cast<uint32_t>(text + CLOCK_ROOM - p));
}

string dateText(uint64_t seconds, bool forceTime)
{
    if (seconds > LAST_CONVERTIBLE)
        return string();
    CivilDate d = civilFromDays(seconds / 86400);
    uint32_t time = static_cast<uint32_t>(seconds % 86400);
    string s(MONTHS[d.month - 1]);
    s += '/';
    appendDecimal(s, d.day, 2);
    s += '/';
    appendDecimal(s, d.year);
    if (forceTime || time != 0) {
        s += ' ';
        s += clockText(time);
    }
    return s;
}

bool readDateText(const char* text, uint32_t length, uint32_t* seconds)
{
    ScanText scan(text, length);
    textref name;
    uint32_t day = 0, year = 0;
    if (!scan.word(&name, 3) || !scan.literal('/') || !scan.unsignedNumber(&day) || !scan.literal('/') ||
        !scan.unsignedNumber(&year) || !scan.atEnd())
        return false;
    uint32_t month = 0;
    while (month < 12 && !sameNoCase(name, MONTHS[month]))
        ++month;
    // Within these years every fourth one is a leap year, 2000 included, so the plain test for
    // division by 4 below is enough.
    if (month == 12 || year < 1970 || year > 2029 || day < 1 || day > 31)
        return false;
    // Days from 1970-01-01 to January 1 of the year: for 1970, 492 + 719050 - 719542 = 0.
    uint32_t days = ((year - 1) >> 2) + year * 365 - 719542;
    for (uint32_t m = 0; m < month; ++m)
        days += MONTH_DAYS[m];
    if (year % 4 == 0 && month >= 2)
        ++days;
    // day counts from 1, so one day is taken off again when the seconds are stored.
    days += day;
    *seconds = days * 86400u - 86400u;
    return true;
}

bool readClockText(const char* text, uint32_t length, uint32_t* seconds)
{
    ScanText scan(text, length);
    uint32_t h = 0, m = 0, s = 0;
    if (!scan.unsignedNumber(&h) || !scan.literal(':') || !scan.unsignedNumber(&m) || !scan.literal(':') ||
        !scan.unsignedNumber(&s) || !scan.atEnd())
        return false;
    if (h > 23 || m > 59 || s > 59)
        return false;
    *seconds = (h * 60 + m) * 60 + s;
    return true;
}

bool readDateAndTimeText(const char* text, uint32_t length, uint32_t* seconds)
{
    uint32_t blank = 0;
    while (blank < length && text[blank] != ' ')
        ++blank;
    uint32_t time = 0;
    if (blank < length) {
        uint32_t from = blank;
        while (from < length && text[from] == ' ')
            ++from;
        if (!readClockText(text + from, length - from, &time))
            return false;
    }
    uint32_t date = 0;
    if (!readDateText(text, blank, &date))
        return false;
    *seconds = date + time;
    return true;
}

bool readZoneText(const char* text, uint32_t length, int32_t* seconds)
{
    bool negative = length > 0 && text[0] == '-';
    uint32_t from = length > 0 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    ScanText scan(text + from, length - from);
    uint32_t h = 0, m = 0;
    if (!scan.unsignedNumber(&h) || !scan.literal(':') || !scan.unsignedNumber(&m) || !scan.atEnd())
        return false;
    // The sign covers the minutes too: -5:30 is 330 minutes, stored as -19800.
    uint32_t v = (h * 60 + m) * 60;
    *seconds = static_cast<int32_t>(negative ? 0u - v : v);
    return true;
}

string intervalText(uint32_t value, uint32_t unit)
{
    uint32_t s = value;
    uint32_t fraction = 0;
    if (unit > 1) {
        s = value / unit;
        fraction = value % unit;
    }
    // Written back to front into one buffer (the longest text is
    // "49710d 06:28:15.999999999"), so that a status field's text is one
    // block made at once.
    char text[DECIMAL_ROOM + 1 + CLOCK_ROOM + 2 + DECIMAL_ROOM];
    char* const end = text + sizeof text;
    char* p = end;
    if (fraction) {
        p = decimalBefore(p, fraction, fractionDigits(unit));
        *--p = '.';
    }
    p = clockBefore(p, s % 86400);
    // 93784 seconds become 1d 02:03:04; the clock above got only what is left after whole days.
    if (s > 86399) {
        *--p = ' ';
        *--p = 'd';
        p = decimalBefore(p, s / 86400);
    }
    return string(p, static_cast<uint32_t>(end - p));
}

bool readInterval(const string& text, unsigned int* value, unsigned int unit)
{
    if (unit == 0)
        unit = 1;
    int32_t plain = 0;
    if (readScaledDecimal(text.data(), text.length(), unit, &plain) && plain >= 0) {
        *value = static_cast<uint32_t>(plain);
        return true;
    }
    uint32_t days = 0, hours = 0, minutes = 0;
    textref rest;
    ScanText withDays(text.data(), text.length());
    if (!(withDays.unsignedNumber(&days) && withDays.literal('d') && (withDays.blanks(), true) &&
          withDays.unsignedNumber(&hours) && withDays.literal(':') && withDays.unsignedNumber(&minutes) &&
          withDays.literal(':') && withDays.word(&rest))) {
        // The first attempt may have read a clock's hours into days, as with 1:02:03, so the count
        // is cleared before the text is read again from its start.
        days = 0;
        ScanText clock(text.data(), text.length());
        if (!(clock.unsignedNumber(&hours) && clock.literal(':') && clock.unsignedNumber(&minutes) &&
              clock.literal(':') && clock.word(&rest)))
            return false;
    }
    int32_t seconds = 0;
    // The seconds come back already in 1/unit seconds, so only the minutes are scaled below. With
    // unit 10, 1d 2:03:04.5 has 1563 whole minutes, and 1563 * 10 * 60 + 45 = 937845.
    if (!readScaledDecimal(rest.data(), rest.length(), unit, &seconds) || seconds < 0)
        return false;
    *value = ((days * 24 + hours) * 60 + minutes) * unit * 60 + static_cast<uint32_t>(seconds);
    return true;
}

/*
 * Checks the convertors that show and read intervals, dates, clock times, time zones and ages,
 * along with the calendar functions. Texts are compared in both directions: numbers to text by
 * tables, and text to numbers through a helper that tries validate and parse on each case. Stamps
 * counted from the device's boot and ages depend on a global clock and a global timer service.
 * Tests replace these by fakes on their own stack, and must put the previous ones back before the
 * fakes go out of scope.
 */
#include "foundation/event.h"
#include "views/calendar.h"
#include "views/convertor_timers.h"
#include "views/device_clock.h"
#include "views/time_convertors.h"

#include "tests/views/convertor_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The value is what the variable holds after parse. For a text that is refused, that is the
// starting value when the convertor leaves it alone.
struct TimeReadCase {
    const char* text;
    bool valid;
    uint32_t value;
};

// Parse is called even for texts that validate refuses, to pin down what it then does to the
// variable. The starting value is unlikely to be a result, so an untouched variable is easy to
// tell, and it is set afresh for each case.
void checkReads(IConvertor* c, const std::vector<TimeReadCase>& cases, uint32_t start = 0x12345)
{
    for (const TimeReadCase& r : cases) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(r.valid, c->validate(r.text));
        uint32_t v = start;
        c->parse(&v, r.text);
        EXPECT_EQ(r.value, v);
    }
}

TEST(TimeConvertors, Intervals)
{
    // The last argument is how many units make a second. It also sets the width of the fraction:
    // two digits for 100, nine for 1000000000. 150 hundredths show as 1.50, while 100 come out
    // even and show no fraction.
    Reference<IConvertor> seconds(intervalConvertor(0, 0xFFFFFFFFu, 1));
    Reference<IConvertor> hundredths(intervalConvertor(0, 0xFFFFFFFFu, 100));
    Reference<IConvertor> billionths(intervalConvertor(0, 0xFFFFFFFFu, 1000000000));
    struct Shown {
        IConvertor* c;
        uint32_t value;
        const char* text;
    } shown[] = {
        {seconds, 0, "00:00:00"},
        {seconds, 90, "00:01:30"},
        {seconds, 86400, "1d 00:00:00"},
        {seconds, 90061, "1d 01:01:01"},
        {hundredths, 150, "00:00:01.50"},
        {hundredths, 100, "00:00:01"},
        {seconds, 0xFFFFFFFFu, "49710d 06:28:15"},
        // Every piece at once, and the widest fraction.
        {hundredths, 8640050, "1d 00:00:00.50"},
        {hundredths, 0xFFFFFFFFu, "497d 02:27:52.95"},
        {billionths, 0xFFFFFFFFu, "00:00:04.294967295"},
        {billionths, 1000000001, "00:00:01.000000001"},
    };
    for (const Shown& s : shown)
        EXPECT_EQ(s.text, str(s.c->format(&s.value))) << s.value;
    EXPECT_EQ("00:00:09", str(clockText(9)));
    EXPECT_EQ("23:59:59", str(clockText(86399)));
    Reference<IConvertor> tenths(intervalConvertor(0, 0xFFFFFFFFu, 10));
    // 905 tenths are 90 seconds and 5 tenths, and with ten units to the second the fraction has a
    // single digit.
    uint32_t v = 905;
    EXPECT_EQ("00:01:30.5", str(tenths->format(&v)));
    // A bare number is taken as seconds, and a text with colons needs all three fields. The fields
    // may exceed their usual range: 1:70:99 is 3600 + 4200 + 99 = 7899. An empty text is valid and
    // means 0.
    checkReads(seconds, {
                            {"90", true, 90},
                            {"0:01:30", true, 90},
                            {"1:30", false, 0x12345}, // two fields only
                            {"2d 10:00:00", true, 208800},
                            {"2d10:00:00", true, 208800},
                            {"1:70:99", true, 7899}, // hours and minutes not limited
                            {"-5", false, 0x12345},
                            {"1:2:x", false, 0x12345},
                            {"1:2:3 trailing", true, 3723}, // the seconds are one word
                            {"", true, 0},
                        });
    // Here the result is in hundredths: one day and half a second are 8640000 + 50.
    checkReads(hundredths, {{"1.5", true, 150}, {"0:0:1.25", true, 125}, {"1d 0:0:0.5", true, 8640050}});
    // A lone minimum is described by the value just below it, so at least 1 reads as greater than
    // 0. With both limits given they are shown as they are, and 3601 falls just outside 3600.
    Reference<IConvertor> bounded(intervalConvertor(1, 0xFFFFFFFFu, 1));
    EXPECT_EQ("timer interval greater than 00:00:00", str(bounded->describe()));
    Reference<IConvertor> ranged(intervalConvertor(10, 3600, 1));
    EXPECT_EQ("time interval in range [00:00:10;01:00:00]", str(ranged->describe()));
    EXPECT_FALSE(ranged->validate("3601"));
    EXPECT_EQ("time interval", str(seconds->describe()));
}

TEST(TimeConvertors, Dates)
{
    // The plain date leaves out the time at midnight, while the second convertor shows it even
    // then. The 50529 added below is 14 hours, 2 minutes and 9 seconds.
    Reference<IConvertor> date(dateConvertor());
    Reference<IConvertor> dateTime(dateAndTimeConvertor(false, 1, false));
    struct Shown {
        IConvertor* c;
        uint32_t value;
        const char* text;
    } shown[] = {
        {date, 0, "Jan/01/1970"},
        {date, 1709596800u, "Mar/05/2024"},
        {date, 1709596800u + 50529, "Mar/05/2024 14:02:09"},
        {dateTime, 1709596800u, "Mar/05/2024 00:00:00"},
        {date, 951782400u, "Feb/29/2000"},
        {date, 4102444800u, "Jan/01/2100"},
        {date, 0xFFFFFFFFu, "Feb/07/2106 06:28:15"},
    };
    for (const Shown& s : shown)
        EXPECT_EQ(s.text, str(s.c->format(&s.value))) << s.value;
    // The day is checked against 31 and not against the month, so February 30 runs on into March
    // 1. Years are accepted from 1970 to 2029, month names have exactly three letters in either
    // case, and a time of day must stay below 24 hours.
    checkReads(date, {
                         {"Feb/29/2024", true, 1709164800u},
                         {"feb/30/2024", true, 1709251200u}, // = Mar/01/2024
                         {"Jan/1/2030", false, 0x12345},
                         {"Jan/1/1969", false, 0x12345},
                         {"Jan/1/2024x", false, 0x12345},
                         {"Jan/0/2024", false, 0x12345},
                         {"Jan/32/2024", false, 0x12345},
                         {"JAN/01/1970", true, 0},
                         {"Janu/01/1970", false, 0x12345},
                         {"Jan/02/2024 10:00:00", true, 1704153600u + 36000},
                         {"Jan/02/2024   10:00:00", true, 1704153600u + 36000},
                         {"Jan/02/2024 24:00:00", false, 0x12345},
                         {"", false, 0x12345},
                     });
    EXPECT_EQ("date", str(date->describe()));
    EXPECT_EQ("date and time", str(dateTime->describe()));
}

// A clock that stands still until the test moves it. The offset, the current time and the boot
// time can be set; the other two calls answer 0.
class FakeClock : public DeviceClock {
public:
    uint64_t clock() override { return 0; }
    uint64_t date() override { return 0; }
    int32_t gmtOffset() override { return offset; }
    uint64_t now() override { return nowSeconds; }
    uint64_t bootTime() override { return boot; }
    int32_t offset = 0;
    uint64_t nowSeconds = 0;
    uint64_t boot = 0;
};

TEST(TimeConvertors, StampsFromTheDeviceBoot)
{
    FakeClock device;
    // The boot time is in the same hundredths as the uptime, so the two can be added before the
    // division by 100.
    device.boot = 170959680000ull; // Mar/05/2024 in hundredths
    device.offset = 3600;
    auto previous = setDeviceClock(&device);
    Reference<IConvertor> fromBoot(dateAndTimeConvertor(true, 100, false));
    Reference<IConvertor> local(dateAndTimeConvertor(true, 100, true));
    Reference<IConvertor> noDivisor(dateAndTimeConvertor(true, 0, false));
    uint32_t uptime = 6000; // one minute in hundredths
    EXPECT_EQ("Mar/05/2024 00:01:00", str(fromBoot->format(&uptime)));
    // The offset is in seconds and applies just where the last argument asks for it, which puts
    // this text one hour ahead of the one above.
    EXPECT_EQ("Mar/05/2024 01:01:00", str(local->format(&uptime)));
    EXPECT_EQ("", str(noDivisor->format(&uptime))) << "a divisor of 0 counts as 1: far beyond 3000";
    // The convertors made earlier are used again: they look up the clock at each format, so taking
    // it away changes their answer at once.
    setDeviceClock(nullptr);
    EXPECT_EQ("Jan/01/1970 00:01:00", str(fromBoot->format(&uptime))) << "no session: boot time 0";
    setDeviceClock(previous);
}

TEST(TimeConvertors, ClockZoneAndTime)
{
    Reference<IConvertor> clockDate(clockDateConvertor());
    Reference<IConvertor> clockTime(clockTimeConvertor());
    Reference<IConvertor> zone(timezoneConvertor());
    uint32_t stamp = 1709596800u + 50529;
    EXPECT_EQ("Mar/05/2024", str(clockDate->format(&stamp)));
    EXPECT_EQ("14:02:09", str(clockTime->format(&stamp)));
    uint32_t v = stamp;
    // Reading a date replaces the day and keeps the seconds since midnight. A text that cannot be
    // read sets the day to 0, so here a refused parse does change the value.
    clockDate->parse(&v, "Jan/02/2024");
    EXPECT_EQ(1704153600u + 50529, v) << "the old time of day stays";
    clockDate->parse(&v, "bad");
    EXPECT_EQ(50529u, v) << "only the time of day is kept";
    checkReads(clockTime, {{"23:59:59", true, 86399},
                           {"24:00:00", false, 0x12345},
                           {"1:2:3", true, 3723},
                           {"1:2", false, 0x12345},
                           {"1:2:3x", false, 0x12345}});
    // Zero is midnight here and counts as a value, not as an empty field.
    EXPECT_TRUE(clockTime->hasValue(&(v = 0)));
    clockTime->setDefault(&v);
    EXPECT_EQ(0u, v);
    struct Zone {
        int32_t value;
        const char* text;
    } zones[] = {{-3600, "-01:00"}, {-30, "+00:00"}, {19800, "+05:30"}, {-60, "-00:01"}, {360000, "+100:00"}};
    for (const Zone& z : zones)
        EXPECT_EQ(z.text, str(zone->format(&z.value))) << z.value;
    struct ZoneRead {
        const char* text;
        bool valid;
        int32_t value;
    } reads[] = {{"+05:30", true, 19800}, {"5:30", true, 19800}, {"-05:30", true, -19800},
                 {"5", false, 0},         {"5:30x", false, 0},   {"", false, 0}};
    for (const ZoneRead& r : reads) {
        EXPECT_EQ(r.valid, zone->validate(r.text)) << r.text;
        // A refused zone text sets the value to 0 and does not leave the 77 in place.
        int32_t z = 77;
        zone->parse(&z, r.text);
        EXPECT_EQ(r.value, z) << r.text;
    }
    // The offsets are compared as signed numbers; as unsigned ones, -3600 would be larger than
    // 3600.
    int32_t west = -3600, east = 3600;
    EXPECT_TRUE(zone->less(&west, &east));
    EXPECT_EQ("timezone", str(zone->describe()));
}

// Stands in for the timer service and records who is waiting. It keeps bare pointers, so a
// listener has to be stopped before it is destroyed.
class FakeTimers : public ConvertorTimers {
public:
    void start(unsigned int ms, EventListener* listener) override
    {
        EXPECT_EQ(1000u, ms);
        pending.push_back(listener);
    }
    void stop(EventListener* listener) override
    {
        // Removes every entry of this listener and does nothing if there is none.
        pending.erase(std::remove(pending.begin(), pending.end(), listener), pending.end());
    }
    // Fires every pending timer once, as the toolkit's one-shot timers do.
    void fire()
    {
        // The list is emptied before anyone is called, because a listener may start its timer
        // again from within onEvent. That new entry lands in the fresh list and waits for the next
        // round.
        std::vector<EventListener*> due;
        due.swap(pending);
        for (EventListener* l : due)
            l->onEvent(nullptr);
    }
    std::vector<EventListener*> pending;
};

TEST(TimeConvertors, AgeFollowsTheDeviceClockAndTicksWhileWatched)
{
    FakeClock device;
    device.nowSeconds = 1000000;
    FakeTimers timers;
    auto previousClock = setDeviceClock(&device);
    auto previousTimers = setConvertorTimers(&timers);
    {
        Reference<IConvertor> age(ageConvertor(1));
        Reference<IConvertor> centi(ageConvertor(100));
        // The moments lie 61 seconds before and after the device's time, and both show 00:01:01:
        // the distance counts, not its direction. The third is the earlier moment again, in
        // hundredths.
        uint32_t none = 0xFFFFFFFFu, before = 1000000 - 61, after = 1000000 + 61, hundredths = 99993900;
        EXPECT_EQ("", str(age->format(&none)));
        EXPECT_FALSE(age->hasValue(&none));
        EXPECT_EQ("00:01:01", str(age->format(&before)));
        EXPECT_EQ("00:01:01", str(age->format(&after)));
        EXPECT_EQ("00:01:01", str(centi->format(&hundredths)));
        device.nowSeconds += 60;
        EXPECT_EQ("00:02:01", str(age->format(&before)));
        uint32_t near = 1000050;
        // The order goes by age and not by stamp. With the time now 1000060, the larger stamp
        // 1000050 is 10 seconds old and comes before the other at 121.
        EXPECT_TRUE(age->less(&near, &before));
        EXPECT_FALSE(age->validate("1"));
        EXPECT_EQ(static_cast<IListener*>(age->cast(201)), age->notifier());

        Reference<CountingListener> a(new CountingListener), b(new CountingListener);
        EXPECT_TRUE(timers.pending.empty()) << "no timer while nobody watches";
        // The first listener starts the timer and the second must not start another, since one
        // tick serves them all.
        age->notifier()->addListener(a);
        age->notifier()->addListener(b);
        EXPECT_EQ(1u, timers.pending.size()) << "two listeners, one timer";
        // The timer fires once per start, so the single entry found afterwards was made during
        // this tick.
        timers.fire();
        EXPECT_EQ(1, a->calls);
        EXPECT_EQ(1, b->calls);
        EXPECT_EQ(1u, timers.pending.size()) << "started again while listened to";
        age->notifier()->removeListener(a);
        EXPECT_EQ(1u, timers.pending.size());
        timers.fire();
        EXPECT_EQ(1, a->calls);
        EXPECT_EQ(2, b->calls);
        age->notifier()->removeListener(b);
        EXPECT_TRUE(timers.pending.empty()) << "the last listener gone stops it";
        // The listener is left attached on purpose, so that the convertor is destroyed at the end
        // of the block with its timer running. The fake service is still installed then and sees
        // the stop.
        age->notifier()->addListener(a);
        EXPECT_EQ(1u, timers.pending.size());
        EXPECT_EQ(2, a->getReferenceCount()) << "the notifier holds a reference";
    }
    EXPECT_TRUE(timers.pending.empty()) << "destroyed with a listener: the timer is stopped";
    setConvertorTimers(previousTimers);
    setDeviceClock(previousClock);
}

TEST(Calendar, DaysAgainstTheReadFormula)
{
    // Every first of a month from 1970 to 2029 reads back to what it shows.
    for (uint32_t seconds = 0; seconds < 1893456000u; seconds += 86400 * 27) {
        // Steps of 27 days are shorter than any month, so each month from 1970 to 2029 is met at
        // least once. The loop ends before 2030, which the reader would refuse.
        string shown = dateText(seconds - seconds % 86400, false);
        uint32_t back = 0;
        ASSERT_TRUE(readDateText(shown.data(), shown.length(), &back)) << str(shown);
        ASSERT_EQ(seconds - seconds % 86400, back) << str(shown);
    }
    // This is the last second that is shown; one more and the text is empty.
    EXPECT_EQ("Dec/31/3000 23:59:59", str(dateText(32535215999ull, false)));
    EXPECT_EQ("", str(dateText(32535216000ull, false)));
}

} // namespace

/*
 * Turns 32-bit times into durations, dates, clock times, zone offsets and ages, and reads all but
 * ages back from text. The convertors take their settings at construction; dates counted from
 * boot, local dates and ages also consult the device's clock each time they format. validate
 * should come before parse, which reports no failure: some classes then keep the old value, others
 * store a fallback. The age text changes by itself, so that convertor is its own notifier and
 * keeps a timer going while it has listeners.
 */
#include "views/time_convertors.h"

#include "foundation/event.h"
#include "foundation/vector.h"
#include "views/calendar.h"
#include "views/convertor_timers.h"
#include "views/device_clock.h"
#include "views/number_format.h"
#include "views/shared_convertors.h"

namespace {

uint32_t u32At(const void* value) { return *static_cast<const uint32_t*>(value); }

// A convertor of one u32 value whose describe text, order and no-value state
// are the common ones of the time convertors.
class TimeConvertor : public IConvertor {
public:
    // Zero stands for no value, so neither a zero interval nor a zero date stamp counts as set.
    // The clock convertors override this.
    bool hasValue(const void* value) override { return u32At(value) != 0; }
    void setDefault(void* value) override { *static_cast<uint32_t*>(value) = 0; }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override { return u32At(a) < u32At(b); }
};

class IntervalConvertor : public TimeConvertor {
public:
    IntervalConvertor(uint32_t lo, uint32_t hi, uint32_t u) : minimum(lo), maximum(hi), unit(u ? u : 1) {}
    string format(const void* value) override { return intervalText(u32At(value), unit); }
    void parse(void* value, const string& text) override
    {
        // Text that cannot be read leaves the stored value as it was. The limits are not checked
        // here, just in validate.
        unsigned int v = 0;
        if (readInterval(text, &v, unit))
            *static_cast<uint32_t*>(value) = v;
    }
    bool validate(const string& text) override
    {
        unsigned int v = 0;
        return readInterval(text, &v, unit) && v >= minimum && v <= maximum;
    }
    string describe() override
    {
        if (minimum == 0 && maximum == 0xFFFFFFFFu)
            return string("time interval");
        // "timer" is the word users have always seen in this one phrase.
        if (maximum == 0xFFFFFFFFu)
            return "timer interval greater than " + intervalText(minimum - 1, unit);
        return "time interval in range [" + intervalText(minimum, unit) + ";" + intervalText(maximum, unit) + "]";
    }

private:
    uint32_t minimum, maximum, unit;
};

class DateConvertor : public TimeConvertor {
public:
    // The divisor is used in a division, so 0 is replaced by 1.
    DateConvertor(bool force, bool boot, uint32_t d, bool local)
        : forceTime(force), fromBoot(boot), divisor(d ? d : 1), localTime(local)
    {
    }
    string format(const void* value) override
    {
        uint64_t stamp = u32At(value);
        // The sum is made in 64 bits, so it may pass 32 bits before the division. Boot time and
        // stamp must share one unit: 1000 + 500 with divisor 10 gives 150.
        if (fromBoot)
            stamp = (updateBootTime() + stamp) / divisor;
        if (localTime)
            stamp = static_cast<uint32_t>(stamp + static_cast<uint32_t>(deviceGmtOffset()));
        return dateText(stamp, forceTime);
    }
    void parse(void* value, const string& text) override
    {
        uint32_t v = 0;
        if (readDateAndTimeText(text.data(), text.length(), &v))
            *static_cast<uint32_t*>(value) = v;
    }
    bool validate(const string& text) override
    {
        uint32_t v = 0;
        return readDateAndTimeText(text.data(), text.length(), &v);
    }
    string describe() override { return string(forceTime ? "date and time" : "date"); }

private:
    bool forceTime, fromBoot;
    uint32_t divisor;
    bool localTime;
};

// The clock and zone convertors carry the listener pair of the age
// convertor; in them both do nothing.
class ClockConvertor : public TimeConvertor {
public:
    // Zero is a real reading here, midnight of the first day, so a value is always present.
    bool hasValue(const void*) override { return true; }
    void setDefault(void*) override {}
    void addListener(EventListener*) {}
    void removeListener(EventListener*) {}
};

// Shows and edits the day part of a u32 that also holds a time of day; ClockTimeConvertor shows
// the rest. 90000 splits into 86400, the start of the second day, and 3600, one hour.
class ClockDateConvertor : public ClockConvertor {
public:
    string format(const void* value) override
    {
        uint32_t v = u32At(value);
        return dateText(v - v % 86400, false);
    }
    void parse(void* value, const string& text) override
    {
        uint32_t date = 0;
        uint32_t old = u32At(value);
        // The time of day survives a new date: 90000 with a date read as 172800 becomes 176400.
        // Unreadable text drops the date and keeps just the time, 3600.
        if (readDateText(text.data(), text.length(), &date))
            *static_cast<uint32_t*>(value) = date + old % 86400;
        else
            *static_cast<uint32_t*>(value) = old % 86400;
    }
    bool validate(const string& text) override
    {
        uint32_t v = 0;
        return readDateText(text.data(), text.length(), &v);
    }
    string describe() override { return string("date"); }
};

class ClockTimeConvertor : public ClockConvertor {
public:
    string format(const void* value) override { return clockText(u32At(value) % 86400); }
    void parse(void* value, const string& text) override
    {
        uint32_t v = 0;
        if (readClockText(text.data(), text.length(), &v))
            *static_cast<uint32_t*>(value) = v;
    }
    bool validate(const string& text) override
    {
        uint32_t v = 0;
        return readClockText(text.data(), text.length(), &v);
    }
    string describe() override { return string("time"); }
};

class TimezoneConvertor : public ClockConvertor {
public:
    string format(const void* value) override
    {
        int32_t v = *static_cast<const int32_t*>(value);
        int32_t minutes = v / 60;
        uint32_t m = minutes < 0 ? 0u - static_cast<uint32_t>(minutes) : static_cast<uint32_t>(minutes);
        // Division truncates towards zero, so -59 to -1 seconds make 0 minutes; testing for less
        // than -59 gives them "+00:00" instead of a negative zero. An offset of -19800 is -330
        // minutes and shows as "-05:30".
        string s(1, v < -59 ? '-' : '+');
        appendDecimal(s, m / 60, 2);
        s += ':';
        appendDecimal(s, m % 60, 2);
        return s;
    }
    void parse(void* value, const string& text) override
    {
        int32_t v = 0;
        // Unreadable text stores 0 rather than keeping the old offset.
        if (!readZoneText(text.data(), text.length(), &v))
            v = 0;
        *static_cast<int32_t*>(value) = v;
    }
    bool validate(const string& text) override
    {
        int32_t v = 0;
        return readZoneText(text.data(), text.length(), &v);
    }
    // Brings back the rule that ClockConvertor replaced: a zero offset counts as no value.
    bool hasValue(const void* value) override { return u32At(value) != 0; }
    void setDefault(void* value) override { *static_cast<int32_t*>(value) = 0; }
    string describe() override { return string("timezone"); }
    // Offsets are signed; the inherited unsigned order would put negative zones after the positive
    // ones.
    bool less(const void* a, const void* b) override
    {
        return *static_cast<const int32_t*>(a) < *static_cast<const int32_t*>(b);
    }
};

class AgeConvertor : public IConvertor, public IListener {
public:
    explicit AgeConvertor(uint32_t d) : divisor(d ? d : 1) { ticker = createListener(this, &AgeConvertor::tick); }
    ~AgeConvertor() override
    {
        // The timer runs just while there are listeners, and it must stop before the object goes,
        // or a tick could reach a destroyed convertor. The loop then gives back the references
        // addListener took.
        if (!listeners.empty())
            getConvertorTimers()->stop(ticker);
        ticker = nullptr;
        for (uint32_t i = 0; i < listeners.size(); ++i)
            listeners[i]->release();
    }
    // The two bases lie at different addresses inside the object, so each id needs its own
    // static_cast before the pointer becomes void*.
    void* cast(unsigned int id) override
    {
        if (id == IConvertor::TYPE_ID)
            return static_cast<IConvertor*>(this);
        return id == IListener::TYPE_ID ? static_cast<IListener*>(this) : nullptr;
    }
    string format(const void* value) override
    {
        if (u32At(value) == 0xFFFFFFFFu)
            return string();
        return intervalText(age(u32At(value)), 1);
    }
    void parse(void*, const string&) override {}
    bool validate(const string&) override { return false; }
    bool hasValue(const void* value) override { return u32At(value) != 0xFFFFFFFFu; }
    void setDefault(void*) override {}
    string describe() override { return string("age"); }
    IListener* notifier() override { return this; }
    // Orders by distance from now, not by stamp, so the nearest time comes first whether it is
    // past or future.
    bool less(const void* a, const void* b) override { return age(u32At(a)) < age(u32At(b)); }

    void addListener(EventListener* listener) override
    {
        if (!listener)
            return;
        // The list owns one reference for each entry. A listener added twice is called twice and
        // has to be removed twice.
        listener->addRef();
        listeners.add(listener);
        // Just the step from none to one starts the timer; later listeners share it.
        if (listeners.size() == 1)
            getConvertorTimers()->start(1000, ticker);
    }
    void removeListener(EventListener* listener) override
    {
        for (uint32_t i = 0; i < listeners.size(); ++i) {
            if (listeners[i] == listener) {
                listeners.erase(listeners.begin() + i);
                if (listeners.empty())
                    getConvertorTimers()->stop(ticker);
                // Released last, because this may destroy the listener; by then the list no longer
                // holds it. The return limits one call to one entry.
                listener->release();
                return;
            }
        }
    }

private:
    // The distance to the device's now, either way, in 32 bits.
    uint32_t age(uint32_t stamp)
    {
        // The subtraction wraps and the sign bit tells past from future. With divisor 1 and now at
        // 1000, stamp 940 gives 0xFFFFFFC4, which negates to 60, and stamp 1030 gives 30.
        uint32_t d = stamp / divisor - static_cast<uint32_t>(deviceTime());
        return static_cast<int32_t>(d) < 0 ? 0u - d : d;
    }
    void tick(IEvent* event)
    {
        // Listeners may leave while they are called: call a counted copy.
        vector<EventListener*> calling(listeners);
        // The extra reference keeps a listener alive until the last loop even if it is removed
        // meanwhile. One removed during the calls still gets this event.
        for (uint32_t i = 0; i < calling.size(); ++i)
            calling[i]->addRef();
        for (uint32_t i = 0; i < calling.size(); ++i)
            calling[i]->onEvent(event);
        for (uint32_t i = 0; i < calling.size(); ++i)
            calling[i]->release();
        // Each tick starts the timer again, unless the last listener left during the calls.
        if (!listeners.empty())
            getConvertorTimers()->start(1000, ticker);
    }
    uint32_t divisor;
    vector<EventListener*> listeners;
    Reference<EventListener> ticker;
};

} // namespace

IConvertor* intervalConvertor(unsigned int minimum, unsigned int maximum, unsigned int unit)
{
    // The key holds all the constructor arguments, since a difference in one of them changes the
    // text or the limits. Sharing works because an interval convertor does not change after
    // construction.
    struct Params {
        uint32_t minimum, maximum, unit;
    };
    static SharedConvertors<Params> shared;
    return shared.get(Params{minimum, maximum, unit}, [&] { return new IntervalConvertor(minimum, maximum, unit); });
}

// The divisor has no effect here: it applies just to times counted from boot.
IConvertor* dateConvertor() { return new DateConvertor(false, false, 1, false); }

IConvertor* dateAndTimeConvertor(bool fromBoot, unsigned int divisor, bool localTime)
{
    return new DateConvertor(true, fromBoot, divisor, localTime);
}

IConvertor* clockDateConvertor() { return new ClockDateConvertor(); }

IConvertor* clockTimeConvertor() { return new ClockTimeConvertor(); }

IConvertor* timezoneConvertor() { return new TimezoneConvertor(); }

// Makes a new object for each call, so each age convertor has its own listeners and ticker.
IConvertor* ageConvertor(unsigned int divisor) { return new AgeConvertor(divisor); }

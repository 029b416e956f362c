#pragma once
// The session's local view of the device's clock and uptime. The device is
// asked for them now and then; in between they are counted on once a
// second. Both trackers work over an object of numbered values and a
// one-shot timer that the session provides (tests provide fakes).
#include <stdint.h>

// The device object a tracker keeps counting on.
class ITrackedObject {
public:
    virtual ~ITrackedObject() {}
    // Whether the object's type has the value at all.
    virtual bool has(uint32_t value) = 0;
    // Numbers of 32 or 64 bits (the jiffies of a long uptime pass 2^32).
    virtual uint64_t get(uint32_t value) = 0;
    virtual void set(uint32_t value, uint64_t number) = 0;
    // Hearing of the object's updates on or off.
    virtual void listen(bool on) = 0;
    // Asks the device for the object again.
    virtual void refresh() = 0;
};

// A one-shot timer of 1000 ms whose tick calls the tracker's tick().
class ITrackerTimer {
public:
    virtual ~ITrackerTimer() {}
    virtual void start() = 0;
};

// Counts "Time" on after each update until it reaches a full minute, then
// reads the clock from the device again.
class ClockTracker {
public:
    enum { TIME, DATE, GMT_OFFSET };

    ClockTracker(ITrackedObject* object, ITrackerTimer* timer);
    void onUpdate();
    void tick();
    // The device said its clock changed: read it again.
    void reread();
    bool isListening() const { return listening; }

private:
    ITrackedObject* object;
    ITrackerTimer* timer;
    bool listening;
    bool running;
};

// Counts "Uptime" (and "jiffies") on once the object has been updated five
// times, and reads it again every sixty ticks.
class UptimeTracker {
public:
    enum { UPTIME, JIFFIES };
    static const uint32_t DETACH_AT_UPDATE = 5;
    static const uint32_t TICKS_PER_READ = 60;

    UptimeTracker(ITrackedObject* object, ITrackerTimer* timer);
    void onUpdate();
    void tick();
    bool isListening() const { return listening; }

private:
    ITrackedObject* object;
    ITrackerTimer* timer;
    uint32_t updates;
    uint32_t ticks;
    bool listening;
    bool running;
};

#pragma once
// The session's view of the device itself: its clock object [24, 0], its
// identity [24, 1] and its resources [24, 2], as their holders keep them.
// It counts the clock and the uptime on between reads (the trackers), works
// out the boot time, serves the device clock that time convertors read, and
// gives the title's device parts.
#include <stdint.h>

#include "app/session/boot_time.h"
#include "app/session/device_trackers.h"
#include "app/session/held_object.h"
#include "app/session/session_title.h"
#include "foundation/event.h"
#include "views/device_clock.h"

class IObject;

// The object that a holder keeps at the path, or null without a holder.
IObject* heldDeviceObject(const uint32_t* path);

class SessionDevice : public DeviceClock {
public:
    // Values of the three objects, by slot name.
    enum ClockValue { TIME = ClockTracker::TIME, DATE = ClockTracker::DATE, GMT_OFFSET = ClockTracker::GMT_OFFSET };
    enum ResourceValue {
        UPTIME = UptimeTracker::UPTIME,
        JIFFIES = UptimeTracker::JIFFIES,
        ARCHITECTURE,
        BOARD,
    };
    enum IdentityValue { IDENTITY, VERSION };

    // Any object may be missing (a device without it, or descriptors that
    // keep none): its values read 0 and its tracker does not exist. The
    // timers are the window's one-shot 1000 ms timers; their ticks come back
    // through clockTick and uptimeTick.
    SessionDevice(IObject* clock, IObject* resource, IObject* identity, ITrackerTimer* clockTimer,
                  ITrackerTimer* uptimeTimer);
    ~SessionDevice() override;

    void clockTick();
    void uptimeTick();
    // The device said its clock changed (notification 0x60001 from [24]).
    void clockChanged();

    // The identity, version, board and architecture as far as known.
    void titleParts(SessionTitleParts& parts);
    bool boardKnown();

    // DeviceClock: "Time", "Date", "GMT Offset", the uptime counted on, and
    // the boot time worked out from them.
    uint64_t clock() override;
    uint64_t date() override;
    int32_t gmtOffset() override;
    uint64_t now() override;
    uint64_t bootTime() override;

    HeldObject* clockObject() { return clockHeld; }
    HeldObject* resourceObject() { return resourceHeld; }
    HeldObject* identityObject() { return identityHeld; }
    ClockTracker* clockTracker() { return clockCounter; }
    UptimeTracker* uptimeTracker() { return uptimeCounter; }

private:
    SessionDevice(const SessionDevice&) = delete;
    SessionDevice& operator=(const SessionDevice&) = delete;
    void onClockUpdate(IEvent*);
    void onResourceUpdate(IEvent*);

    HeldObject* clockHeld;
    HeldObject* resourceHeld;
    HeldObject* identityHeld;
    ClockTracker* clockCounter;
    UptimeTracker* uptimeCounter;
    BootTime boot;
};

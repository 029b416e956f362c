/*
 * Reads the device's clock, resource and identity through held objects and keeps a tracker on each
 * of the first two. Updates from the held objects and ticks from the timers are both passed to the
 * trackers, while the getters read the held values. A missing object leaves its pointers null, and
 * every reader tests for that before use.
 */
#include "app/session/session_device.h"

#include "api/container/object_holder.h"

namespace {

const char* const CLOCK_SLOTS[] = {"Time", "Date", "GMT Offset"};
// ARCHITECTURE and BOARD come one and two after JIFFIES in the header's enum, as their names do
// here; the two orders must change together.
const char* const RESOURCE_SLOTS[] = {"Uptime", "jiffies", "Architecture Name", "Board Name"};
// IDENTITY is 0 and VERSION is 1, the positions of these names.
const char* const IDENTITY_SLOTS[] = {"Identity", "Version"};

// The length comes from the array's type, so a name added to a table is counted without another
// edit, and a plain pointer does not compile.
template <size_t N> uint32_t countOf(const char* const (&)[N]) { return static_cast<uint32_t>(N); }

} // namespace

IObject* heldDeviceObject(const uint32_t* path)
{
    ObjectHolder* holder = getObjectHolder(path);
    return holder ? holder->getObject() : nullptr;
}

SessionDevice::SessionDevice(IObject* clock, IObject* resource, IObject* identity, ITrackerTimer* clockTimer,
                             ITrackerTimer* uptimeTimer)
    : clockHeld(nullptr), resourceHeld(nullptr), identityHeld(nullptr), clockCounter(nullptr), uptimeCounter(nullptr)
{
    if (clock) {
        Reference<EventListener> updates(createListener(this, &SessionDevice::onClockUpdate));
        clockHeld = new HeldObject(clock, CLOCK_SLOTS, countOf(CLOCK_SLOTS), updates);
        // The tracker is built on the held object, so the held object has to come first.
        clockCounter = new ClockTracker(clockHeld, clockTimer);
    }
    if (resource) {
        Reference<EventListener> updates(createListener(this, &SessionDevice::onResourceUpdate));
        resourceHeld = new HeldObject(resource, RESOURCE_SLOTS, countOf(RESOURCE_SLOTS), updates);
        uptimeCounter = new UptimeTracker(resourceHeld, uptimeTimer);
    }
    if (identity)
        identityHeld = new HeldObject(identity, IDENTITY_SLOTS, countOf(IDENTITY_SLOTS), nullptr);
}

SessionDevice::~SessionDevice()
{
    // The trackers were given the held objects, so they go before them.
    delete clockCounter;
    delete uptimeCounter;
    // The held objects stop listening as they go.
    delete clockHeld;
    delete resourceHeld;
    delete identityHeld;
}

void SessionDevice::onClockUpdate(IEvent*)
{
    // The counter is null until the constructor has made it, so an update that arrives while the
    // held object is being built is ignored.
    if (clockCounter)
        clockCounter->onUpdate();
}

void SessionDevice::onResourceUpdate(IEvent*)
{
    if (uptimeCounter)
        uptimeCounter->onUpdate();
}

void SessionDevice::clockTick()
{
    if (clockCounter)
        clockCounter->tick();
}

void SessionDevice::uptimeTick()
{
    if (uptimeCounter)
        uptimeCounter->tick();
}

void SessionDevice::clockChanged()
{
    if (clockCounter)
        clockCounter->reread();
}

void SessionDevice::titleParts(SessionTitleParts& parts)
{
    if (identityHeld) {
        parts.identity = identityHeld->text(IDENTITY);
        parts.version = identityHeld->text(VERSION);
    }
    if (resourceHeld) {
        parts.board = resourceHeld->text(BOARD);
        parts.architecture = resourceHeld->text(ARCHITECTURE);
    }
}

bool SessionDevice::boardKnown() { return resourceHeld && !resourceHeld->text(BOARD).empty(); }

uint64_t SessionDevice::clock() { return clockHeld ? clockHeld->get(TIME) : 0; }

uint64_t SessionDevice::date() { return clockHeld ? clockHeld->get(DATE) : 0; }

// Keeps the low 32 bits and reads them as signed: 4294963696 gives -3600, one hour west.
int32_t SessionDevice::gmtOffset()
{
    // A signed offset in an unsigned slot: west of Greenwich wraps.
    return clockHeld ? static_cast<int32_t>(static_cast<uint32_t>(clockHeld->get(GMT_OFFSET))) : 0;
}

uint64_t SessionDevice::now() { return resourceHeld ? resourceHeld->get(UPTIME) : 0; }

uint64_t SessionDevice::bootTime()
{
    // Without resources there is no uptime to work from, so the value that boot already has is
    // returned unchanged.
    if (!resourceHeld)
        return boot.value();
    // Jiffies are taken as hundredths of a second; without them the uptime is scaled, so 12
    // seconds become 1200.
    const uint64_t hundredths =
        resourceHeld->has(JIFFIES) ? resourceHeld->get(JIFFIES) : resourceHeld->get(UPTIME) * 100;
    return boot.update(date(), clock(), hundredths);
}

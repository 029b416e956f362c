/*
 * Counts device values on locally between two reads. An update ends the listening and starts the
 * one-shot timer; each tick adds a second, then either starts the timer again or asks the device,
 * whose answer arrives as the next update. The running flag keeps a second timer from being
 * started.
 */
#include "app/session/device_trackers.h"

ClockTracker::ClockTracker(ITrackedObject* object, ITrackerTimer* timer)
    : object(object), timer(timer), listening(true), running(false)
{
    object->listen(true);
}

void ClockTracker::onUpdate()
{
    if (listening) {
        listening = false;
        object->listen(false);
    }
    if (!running) {
        running = true;
        timer->start();
    }
}

void ClockTracker::tick()
{
    running = false;
    const uint64_t time = object->get(TIME) + 1;
    object->set(TIME, time);
    // At a full minute, such as 119 + 1 = 120, the timer is not started again here; onUpdate()
    // does that.
    if (time % 60 == 0) {
        reread();
        return;
    }
    running = true;
    timer->start();
}

void ClockTracker::reread()
{
    if (!listening) {
        listening = true;
        object->listen(true);
    }
    object->refresh();
}

UptimeTracker::UptimeTracker(ITrackedObject* object, ITrackerTimer* timer)
    : object(object), timer(timer), updates(0), ticks(0), listening(true), running(false)
{
    object->listen(true);
}

void UptimeTracker::onUpdate()
{
    if (updates < DETACH_AT_UPDATE)
        ++updates;
    // The first four updates are only counted. From the fifth on the counter stays at 5, so one
    // update is enough.
    if (updates < DETACH_AT_UPDATE)
        return;
    if (listening) {
        listening = false;
        object->listen(false);
    }
    if (!running) {
        running = true;
        timer->start();
    }
}

void UptimeTracker::tick()
{
    running = false;
    object->set(UPTIME, object->get(UPTIME) + 1);
    if (object->has(JIFFIES))
        object->set(JIFFIES, object->get(JIFFIES) + 100);
    if (++ticks == TICKS_PER_READ) {
        ticks = 0;
        listening = true;
        object->listen(true);
        object->refresh();
        return;
    }
    running = true;
    timer->start();
}

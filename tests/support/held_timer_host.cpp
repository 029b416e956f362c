/*
 * Holds timers until a test fires them, moving its own clock instead of waiting. It is the routing
 * host while it lives and then restores the previous one, so nested hosts must be destroyed in
 * reverse order.
 */
#include "tests/support/held_timer_host.h"

#include <vector>

HeldTimerHost::HeldTimerHost() : proxy(new MemoryProxy()) { previous = setRoutingHost(this); }

HeldTimerHost::~HeldTimerHost() { setRoutingHost(previous); }

unsigned int HeldTimerHost::addTimer(unsigned int ms, EventListener* listener, void* cookie, bool)
{
    unsigned int h = nextHandle++;
    timers[h] = Timer{ms, listener, cookie, clock + ms};
    return h;
}

void HeldTimerHost::removeTimer(EventListener* listener, void* cookie)
{
    for (auto i = timers.begin(); i != timers.end();)
        i = (i->second.listener.get() == listener && i->second.cookie == cookie) ? timers.erase(i) : std::next(i);
}

bool HeldTimerHost::fire(unsigned int handle)
{
    auto i = timers.find(handle);
    if (i == timers.end())
        return false;
    Timer t = i->second;
    // Erased before the listener runs, which may itself add or remove timers; the copy keeps the
    // listener referenced.
    timers.erase(i);
    // The clock only moves forward: at 100, a timer due at 150 sets it to 150, one due at 80
    // leaves it.
    if (static_cast<int32_t>(t.due - clock) > 0)
        clock = t.due;
    Reference<IEvent> event(new HeldTimerEvent(t.cookie));
    t.listener->onEvent(event);
    return true;
}

bool HeldTimerHost::fireOldest(unsigned int ms)
{
    for (auto& t : timers)
        if (t.second.ms == ms)
            return fire(t.first);
    return false;
}

int HeldTimerHost::fireNow(unsigned int ms)
{
    // Handles are gathered first, so timers added by listeners wait, and ones removed meanwhile
    // are not counted.
    std::vector<unsigned int> now;
    for (auto& t : timers)
        if (t.second.ms == ms)
            now.push_back(t.first);
    int n = 0;
    for (unsigned int h : now)
        n += fire(h);
    return n;
}

int HeldTimerHost::fireNow()
{
    std::vector<unsigned int> now;
    for (auto& t : timers)
        now.push_back(t.first);
    int n = 0;
    for (unsigned int h : now)
        n += fire(h);
    return n;
}

int HeldTimerHost::fireAll(unsigned int ms)
{
    int n = 0;
    // Timers re-added with the same ms fire too, so a listener that always re-adds keeps this
    // running.
    while (fireOldest(ms))
        ++n;
    return n;
}

int HeldTimerHost::count(unsigned int ms) const
{
    int n = 0;
    for (auto& t : timers)
        n += t.second.ms == ms;
    return n;
}

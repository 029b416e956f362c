#pragma once
// What the routing core needs from the layers above it: timers, whether a
// connection exists, closing it, and the session proxy. The program installs
// the system host at start (useSystemRoutingHost); until then the core runs on
// a host that has none of these, so that no message leaves and no timer runs.
#include <stdint.h>

#include "foundation/timer_handle.h"

class EventListener;
class IEvent;
class ILooper;
class IProxy;

class IRoutingHost {
public:
    virtual ~IRoutingHost() {}
    // Answers the timer handle, or NO_TIMER when no timer could be started.
    virtual unsigned int addTimer(unsigned int ms, EventListener* listener, void* cookie, bool repeat) = 0;
    virtual void removeTimerByID(unsigned int handle) = 0;
    virtual void removeTimer(EventListener* listener, void* cookie) = 0;
    // The cookie carried by an event that one of these timers delivered.
    virtual void* timerCookie(IEvent* event) = 0;
    // A millisecond clock that wraps, read without a system round trip; it
    // lets a wait that is pushed back often stay one timer.
    virtual uint32_t tickMs() = 0;
    virtual bool hasConnection() = 0;
    // Closes the current connection at once, without a reason.
    virtual void closeConnection() = 0;
    // A new session proxy for the looper (count 0), or null.
    virtual IProxy* createProxy(ILooper* looper) = 0;
};

// Installs a host (not owned; null restores the empty host); answers the old one.
IRoutingHost* setRoutingHost(IRoutingHost* host);
IRoutingHost* getRoutingHost();

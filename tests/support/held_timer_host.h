#pragma once
// The routing host of tests: timers that run only when the test fires them,
// a connection that is there or not, and a memory proxy for the loopers it
// is asked for. It is the routing host while it lives.
#include <map>

#include "api/connection/routing_host.h"
#include "foundation/event.h"
#include "tests/support/memory_proxy.h"

// The event a fired timer delivers; the host reads the cookie back from it.
class HeldTimerEvent : public IEvent {
public:
    explicit HeldTimerEvent(void* c) : cookie(c) {}
    void* cookie;
};

class HeldTimerHost : public IRoutingHost {
public:
    struct Timer {
        unsigned int ms;
        Reference<EventListener> listener;
        void* cookie;
        uint32_t due; // on the clock
    };

    HeldTimerHost();
    ~HeldTimerHost() override;

    unsigned int addTimer(unsigned int ms, EventListener* listener, void* cookie, bool repeat) override;
    void removeTimerByID(unsigned int handle) override { timers.erase(handle); }
    // As the toolkit does: the timers of that listener with that cookie.
    void removeTimer(EventListener* listener, void* cookie) override;
    void* timerCookie(IEvent* event) override { return static_cast<HeldTimerEvent*>(event)->cookie; }
    // The clock moves only when a test moves it, or to a timer's due time
    // when the timer fires (a timer never fires early).
    uint32_t tickMs() override { return clock; }
    bool hasConnection() override { return connected; }
    void closeConnection() override { ++closes; }
    IProxy* createProxy(ILooper*) override { return proxy.get(); }

    // Runs one timer as the toolkit would: it is gone before its listener
    // runs. False when there is no such timer.
    bool fire(unsigned int handle);
    // Runs the oldest timer of the interval; false when there is none.
    bool fireOldest(unsigned int ms);
    // Runs the timers of the interval that are there now (not those they
    // start); answers how many ran.
    int fireNow(unsigned int ms);
    // Runs every timer that is there now, whatever its interval.
    int fireNow();
    // Runs the timers of the interval, oldest first, including ones started
    // meanwhile, until none is left; answers how many ran.
    int fireAll(unsigned int ms);
    // How many timers of the interval wait.
    int count(unsigned int ms) const;

    std::map<unsigned int, Timer> timers;
    unsigned int nextHandle = 1;
    uint32_t clock = 0;
    bool connected = true;
    int closes = 0;
    Reference<MemoryProxy> proxy;
    IRoutingHost* previous = nullptr;
};

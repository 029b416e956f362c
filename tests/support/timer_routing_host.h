#pragma once
// A routing host for tests that make their own proxy: the toolkit's timers,
// and a connection that is always there for handlers.
#include "api/connection/routing_host.h"
#include "kwt/timer/timer_event.h"
#include "kwt/timer/timer_manager.h"

class TimerRoutingHost : public IRoutingHost {
public:
    unsigned int addTimer(unsigned int ms, EventListener* l, void* cookie, bool repeat) override
    {
        return ::addTimer(ms, l, cookie, repeat);
    }
    void removeTimerByID(unsigned int handle) override { ::removeTimerByID(handle); }
    void removeTimer(EventListener* l, void* cookie) override { ::removeTimer(l, cookie); }
    // Handlers find their request's time-out by the cookie.
    void* timerCookie(IEvent* event) override { return static_cast<TimerEvent*>(event)->getCookie(); }
    uint32_t tickMs() override { return GetTickCount(); }
    bool hasConnection() override { return true; }
    void closeConnection() override {}
    IProxy* createProxy(ILooper*) override { return nullptr; }
};

#pragma once
// The routing core on the toolkit's timers, the current connection and the
// secure session proxy. The program installs it once at start, before the
// first handler is made.
#include "api/connection/routing_host.h"

class SystemRoutingHost : public IRoutingHost {
public:
    unsigned int addTimer(unsigned int ms, EventListener* listener, void* cookie, bool repeat) override;
    void removeTimerByID(unsigned int handle) override;
    void removeTimer(EventListener* listener, void* cookie) override;
    void* timerCookie(IEvent* event) override;
    uint32_t tickMs() override;
    bool hasConnection() override;
    void closeConnection() override;
    IProxy* createProxy(ILooper* looper) override;
};

void useSystemRoutingHost();

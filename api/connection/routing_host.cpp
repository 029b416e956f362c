/*
 * Keeps the one host pointer the routing core works through. It starts at a built-in host that
 * does nothing, so getRoutingHost() never answers null and callers need no check.
 */
#include "api/connection/routing_host.h"

namespace {

class EmptyRoutingHost : public IRoutingHost {
public:
    unsigned int addTimer(unsigned int, EventListener*, void*, bool) override { return NO_TIMER; }
    void removeTimerByID(unsigned int) override {}
    void removeTimer(EventListener*, void*) override {}
    void* timerCookie(IEvent*) override { return nullptr; }
    uint32_t tickMs() override { return 0; }
    bool hasConnection() override { return false; }
    void closeConnection() override {}
    IProxy* createProxy(ILooper*) override { return nullptr; }
};

EmptyRoutingHost emptyHost;
IRoutingHost* installed = &emptyHost;

} // namespace

IRoutingHost* setRoutingHost(IRoutingHost* host)
{
    IRoutingHost* old = installed;
    installed = host ? host : &emptyHost;
    // The built-in host is answered as null, which setRoutingHost() accepts to restore it.
    return old == &emptyHost ? nullptr : old;
}

IRoutingHost* getRoutingHost() { return installed; }

/*
 * Forwards the routing core's requests to the toolkit's timers, the system tick count and the
 * current connection. It stores no connection but asks for it on each call, so a change is seen at
 * once.
 */
#include "api/connection/system_routing_host.h"

#include <windows.h>

#include "api/connection/iconnection.h"
#include "api/connection/proxy.h"
#include "kwt/timer/timer_event.h"
#include "kwt/timer/timer_manager.h"

unsigned int SystemRoutingHost::addTimer(unsigned int ms, EventListener* listener, void* cookie, bool repeat)
{
    // Without the leading :: the member would call itself.
    return ::addTimer(ms, listener, cookie, repeat);
}

void SystemRoutingHost::removeTimerByID(unsigned int handle) { ::removeTimerByID(handle); }

void SystemRoutingHost::removeTimer(EventListener* listener, void* cookie) { ::removeTimer(listener, cookie); }

// The cast is unchecked, so event must come from a timer.
void* SystemRoutingHost::timerCookie(IEvent* event) { return static_cast<TimerEvent*>(event)->getCookie(); }

uint32_t SystemRoutingHost::tickMs() { return GetTickCount(); }

bool SystemRoutingHost::hasConnection() { return getConnection() != nullptr; }

void SystemRoutingHost::closeConnection()
{
    IConnection* c = getConnection();
    if (c)
        c->close(false, string());
}

IProxy* SystemRoutingHost::createProxy(ILooper* looper) { return getConnection() ? ::createProxy(looper) : nullptr; }

void useSystemRoutingHost()
{
    // Static because setRoutingHost() keeps only the pointer.
    static SystemRoutingHost host;
    setRoutingHost(&host);
}

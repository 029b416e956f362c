#pragma once
// A test with a session on the device peer, logged in as the program logs
// in: the peer's secure side ("ec") with its user admin, a connection, and
// the looper's proxy on it, established. The routing host's timers are the
// toolkit's, so that the test's pump fires them.
#include "api/connection/proxy.h"
#include "tests/net_connection/connection_fixture.h"
#include "tests/support/timer_routing_host.h"

class PeerSessionTest : public ConnectionTest {
protected:
    void SetUp() override;
    // The looper and the proxy go, and the previous routing host comes back.
    void TearDown() override;
    // Logs in, `outcomes` (may be null) hearing the proxy's events. What the
    // peer must hold before a connection comes first. A fatal failure when
    // the session is not established within the bound.
    void logIn(EventListener* outcomes, unsigned int boundMs = 15000);

    TimerRoutingHost timerHost;
    IRoutingHost* previousHost = nullptr;
    Reference<Proxy> proxy;

private:
    bool hostReplaced = false;
};

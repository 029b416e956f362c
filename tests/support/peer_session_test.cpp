/*
 * Sets up and tears down a logged-in session whose timers go through the test's own routing host.
 */
#include "tests/support/peer_session_test.h"

#include "api/connection/ilooper.h"

void PeerSessionTest::SetUp()
{
    ConnectionTest::SetUp();
    previousHost = setRoutingHost(&timerHost);
    hostReplaced = true;
}

void PeerSessionTest::TearDown()
{
    destroyLooper();
    proxy = nullptr;
    // Without a swap in SetUp, previousHost is still null and must not be installed.
    if (hostReplaced)
        setRoutingHost(previousHost);
    hostReplaced = false;
    ConnectionTest::TearDown();
}

void PeerSessionTest::logIn(EventListener* outcomes, unsigned int boundMs)
{
    // A failed ASSERT leaves only this method; the caller has to check for the failure itself.
    ASSERT_TRUE(peer.set("login", "ec"));
    ASSERT_EQ("ok", peer.command("user admin secret"));
    const uint16_t port = peer.listen();
    ASSERT_NE(0, port);
    connectTo("127.0.0.1", port);
    ASSERT_TRUE(connected());
    proxy = new Proxy(getLooper(), connection);
    getLooper()->setProxy(proxy);
    proxy->start(string("admin"), string("secret"), outcomes);
    ASSERT_TRUE(pumpUntil([&] { return proxy->getState() == Proxy::ESTABLISHED; }, boundMs));
}

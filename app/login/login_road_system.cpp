/*
 * Connects the login road to the program's current connection, the looper's session proxy and the
 * timers. The connection and the proxy are looked up at each use and not stored here; the object
 * itself keeps just the folder and one request handler. That handler is made on first demand, and
 * dropping or keeping the connection closes it, so the next login starts with a fresh one.
 */
#include "app/login/login_road_system.h"

#include "api/connection/iconnection.h"
#include "api/connection/ilooper.h"
#include "api/connection/iproxy.h"
#include "app/download/file_fetch.h"
#include "app/download/message_file_fetch.h"
#include "foundation/platform.h"
#include "kwt/timer/timer_manager.h"
#include "net/legacy/create_legacy_crypto_filter.h"

namespace {

// Replies go to their requests' listeners; anything else is not the road's.
class QuietHooks : public IHandlerHooks {
public:
    void onMessage(const nv::message&) override {}
    void onUnmatchedReply(uint32_t, const nv::message&) override {}
};

// USER_TIMER_MINIMUM: a shorter system timer is stretched to it.
const uint32_t SYSTEM_TIMER_MINIMUM_MS = 10;

} // namespace

LoginRoadSystem::LoginRoadSystem(const string& appFolder) : folder(appFolder) {}

LoginRoadSystem::~LoginRoadSystem()
{
    if (requests)
        requests->close();
}

bool LoginRoadSystem::openConnection(const string& host, uint32_t port, bool mac, EventListener* listener)
{
    // The previous connection is released first, so the new one becomes the current one.
    if (getConnection())
        releaseConnection();
    IConnection* c = createConnection(mac);
    if (!c)
        return false;
    // Listening starts before connect, so an event raised during that call is not missed.
    c->addListener(listener);
    c->connect(host, port);
    return true;
}

bool LoginRoadSystem::connectionOpen()
{
    IConnection* c = getConnection();
    return c && c->isOpen();
}

void LoginRoadSystem::dropConnection(EventListener* listener)
{
    if (requests) {
        requests->close();
        requests = nullptr;
    }
    IConnection* c = getConnection();
    if (!c)
        return;
    // Keeps the object alive through close and releaseConnection, whichever lets go of it first.
    Reference<IConnection> hold(c);
    // Removed before the close, so the road does not take its own drop for a lost session.
    c->removeListener(listener);
    c->close(false, string());
    releaseConnection();
    getLooper()->setProxy(nullptr);
}

void LoginRoadSystem::keepConnection(EventListener* listener)
{
    if (requests) {
        requests->close();
        requests = nullptr;
    }
    // Neither closed nor released: the connection and its proxy stay in place for the session.
    if (IConnection* c = getConnection())
        c->removeListener(listener);
}

void LoginRoadSystem::startSecureLogin(const string& user, const string& password, EventListener* failure)
{
    IProxy* proxy = getLooper()->getProxy();
    if (proxy)
        proxy->start(user, password, failure);
}

bool LoginRoadSystem::startLegacySession() { return createLegacyCryptoFilter() != nullptr; }

IHandler* LoginRoadSystem::handler()
{
    if (!requests)
        requests = createHandler(new QuietHooks(), IHandler::NO_HANDLER);
    return requests;
}

IFileFetch* LoginRoadSystem::makeFileFetch(bool channelTwo)
{
    if (channelTwo)
        return new FileFetch(getConnection());
    return new MessageFileFetch(handler());
}

uint32_t LoginRoadSystem::addTimer(uint32_t ms, EventListener* listener)
{
    // The road's steps (1 ms) run from the message loop once the handler
    // that scheduled them has returned. A system timer would make each one
    // wait at least its minimum of 10 ms, twice in every login.
    if (ms < SYSTEM_TIMER_MINIMUM_MS)
        return ::addPostedTimer(listener, nullptr);
    return ::addTimer(ms, listener, nullptr, false);
}

void LoginRoadSystem::removeTimer(uint32_t id) { ::removeTimerByID(id); }

uint32_t LoginRoadSystem::tickCount() { return platformTickCount(); }

void LoginRoadSystem::setRoute(uint32_t routeId)
{
    // The id goes to the proxy of this moment; without one it is not remembered for a later proxy.
    if (IProxy* proxy = getLooper()->getProxy())
        proxy->setPeerId(routeId);
}

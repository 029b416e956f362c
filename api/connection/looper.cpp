#include "api/connection/looper.h"

#include "api/connection/client_identity.h"
#include "api/connection/message_event.h"
#include "api/connection/route.h"
#include "api/connection/routing_host.h"
#include "foundation/stream.h"

namespace {

Looper* theLooper = nullptr;

} // namespace

Looper::GlobalHooks::~GlobalHooks()
{
    for (uint32_t i = 0; i < listeners.size(); ++i)
        listeners[i]->release();
}

void Looper::GlobalHooks::onMessage(const nv::message& msg)
{
    // A listener added during delivery hears the next message, not this one.
    uint32_t n = listeners.size();
    for (uint32_t i = 0; i < n && i < listeners.size(); ++i) {
        Reference<EventListener> l(listeners[i]);
        deliverMessage(l, msg);
    }
}

// The hooks are an object of their own, counted once by the looper, so that
// they never share the looper's count.
Looper::Looper() : firstFree(0), globalHooks(new GlobalHooks()) { globalHooks->addRef(); }

Looper::~Looper()
{
    uint32_t n = handlers.size();
    for (uint32_t i = 0; i < n && i < handlers.size(); ++i)
        if (handlers[i])
            handlers[i]->close();
    globalHooks->release();
    globalHooks = nullptr;
    globalHandler = nullptr;
    proxy = nullptr;
}

IProxy* Looper::getProxy()
{
    if (!proxy)
        proxy = getRoutingHost()->createProxy(this);
    return proxy;
}

void Looper::registerHandler(IHandler* handler)
{
    uint32_t id = handler->getID();
    if (id != IHandler::NO_HANDLER) {
        // An id far beyond the table is taken as given: the table grows to it.
        if (id >= handlers.size())
            handlers.resize(id + 1, nullptr);
        if (!handlers[id]) {
            handlers[id] = handler;
            markGone(id, false);
        }
        return;
    }
    // Every id below firstFree is taken: a session's hundreds of maps
    // register one after another, and a scan from the start each time made
    // their registration quadratic in their number.
    for (uint32_t i = firstFree; i < handlers.size(); ++i) {
        if (!handlers[i]) {
            handlers[i] = handler;
            handler->setID(i);
            markGone(i, false);
            firstFree = i + 1;
            return;
        }
    }
    handler->setID(handlers.size());
    markGone(handlers.size(), false);
    handlers.add(handler);
    firstFree = handlers.size();
}

void Looper::markGone(uint32_t id, bool isGone)
{
    if (id >= gone.size()) {
        if (!isGone)
            return;
        gone.resize(id + 1, 0);
    }
    gone[id] = isGone ? 1 : 0;
}

void Looper::unregisterHandler(IHandler* handler)
{
    uint32_t id = handler->getID();
    if (id >= handlers.size())
        return;
    handler->setID(IHandler::NO_HANDLER);
    handlers[id] = nullptr;
    markGone(id, true);
    if (id < firstFree)
        firstFree = id;
    while (!handlers.empty() && !handlers.back())
        handlers.pop_back();
}

void Looper::send(uint32_t target, nv::message& msg)
{
    if (target != 0) {
        pushRoute(msg, SYS_TO, target);
        vector<string> versions = msg.getStringArray(SYS_VERSIONS_KEY);
        versions.add(string(CLIENT_IDENTITY));
        msg.setStringArray(SYS_VERSIONS_KEY, versions);
        pushRoute(msg, SYS_FROM, 0);
        IProxy* p = getProxy();
        if (p)
            p->send(msg);
        return;
    }
    pushRoute(msg, SYS_FROM, 0);
    vector<uint32_t> to = msg.getU32Array(routeKey(SYS_TO));
    if (to.empty())
        return;
    popRoute(msg, SYS_TO, 1);
    deliver(to[0], msg);
}

void Looper::receive(nv::message& msg)
{
    vector<uint32_t> to = msg.getU32Array(routeKey(SYS_TO));
    if (!to.empty()) {
        if (to[0] == 0 && to.size() >= 2) {
            popRoute(msg, SYS_TO, 2);
            deliver(to[1], msg);
            return;
        }
        logStream << "WARNING: routing back message:" << endl;
        msg.dump(logStream, "", 0);
        return;
    }
    if (msg.getU32(SYS_CMD | nv::FIELD_U32, 0) != CMD_DISCONNECTED)
        return;
    IProxy* p = proxy;
    uint32_t peer = p ? p->getPeerId() : 0xFFFFFFFFu;
    if (peer == 0xFFFFFFFFu)
        return;
    vector<uint32_t> from = msg.getU32Array(routeKey(SYS_FROM));
    if (from.size() >= 2 && from[0] == 2 && from[1] == peer) {
        logStream << "vinex disconnected us" << endl;
        getRoutingHost()->closeConnection();
    }
}

void Looper::deliver(uint32_t h, nv::message& msg)
{
    if (h < handlers.size() && handlers[h]) {
        handlers[h]->receive(msg);
        return;
    }
    // The asker closed while its request was on its way: nobody waits for
    // the answer any more, which is no fault. Anything else sent to a
    // missing handler is one.
    if (h < gone.size() && gone[h] && msg.getU32(SYS_TYPE | nv::FIELD_U32, 0) == TYPE_REPLY) {
        logStream << "reply to closed handler " << h << " dropped" << endl;
        return;
    }
    logStream << "ERROR: no where to route message to=" << h << ", size=" << handlers.size() << endl;
    msg.dump(logStream, "", 0);
}

IHandler* Looper::globalHandlerOf()
{
    if (!globalHandler)
        globalHandler = createHandler(globalHooks, IHandler::NO_HANDLER);
    return globalHandler;
}

void Looper::addGlobalListener(EventListener* listener)
{
    listener->addRef();
    globalHooks->listeners.add(listener);
}

ILooper* getLooper()
{
    if (!theLooper) {
        theLooper = new Looper();
        theLooper->addRef();
    }
    return theLooper;
}

// The pointer stays until the looper is gone: its handlers unregister from it
// while it closes them.
void destroyLooper()
{
    if (theLooper)
        theLooper->release();
    theLooper = nullptr;
}

IHandler* getGlobalHandler()
{
    getLooper();
    return theLooper->globalHandlerOf();
}

void addGlobalListener(EventListener* listener)
{
    getLooper();
    theLooper->addGlobalListener(listener);
}

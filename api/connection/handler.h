/*
 * Holds one local endpoint's state: its id in the looper's table, the requests still waiting for a
 * reply, and the single timer that watches their deadlines. Messages come in from the looper
 * through receive and go out through the send and request families, addressed to one target or
 * along a path of ids. Request forms without a listener return an id to the caller; those with one
 * take a time-out instead.
 */
#pragma once
// The one implementation of IHandler.
#include "api/connection/ihandler.h"
#include "foundation/maps.h"

class IEvent;

class Handler : public IHandler {
public:
    Handler(IHandlerHooks* hooks, uint32_t id);
    ~Handler() override;

    void close() override;
    uint32_t getID() override { return id; }
    // Changes the number only, not the looper's table. The looper calls it while it fills or
    // clears a slot; a different id set on a registered handler would make unregisterHandler clear
    // the wrong slot.
    void setID(uint32_t i) override { id = i; }
    void attach() override;
    void detach() override;
    bool subscribe(EventListener* listener, const uint32_t* path, nv::message& msg) override;
    bool unsubscribe(EventListener* listener, const uint32_t* path, nv::message& msg) override;
    bool isSubscribed() override { return notifyListener.get() != nullptr; }
    void send(uint32_t target, nv::message& msg) override;
    void send(const uint32_t* path, nv::message& msg) override;
    void sendCommand(uint32_t command, uint32_t target, nv::message& msg) override;
    void sendCommand(uint32_t command, const uint32_t* path, nv::message& msg) override;
    uint32_t request(uint32_t target, nv::message& msg) override;
    uint32_t request(const uint32_t* path, nv::message& msg) override;
    uint32_t requestCommand(uint32_t command, uint32_t target, nv::message& msg) override;
    uint32_t requestCommand(uint32_t command, const uint32_t* path, nv::message& msg) override;
    void reply(const nv::message& request, nv::message& reply) override;
    void replyError(const nv::message& request, uint32_t code, const string& text) override;
    void request(uint32_t target, nv::message& msg, EventListener* listener, uint32_t timeoutMs) override;
    void request(const uint32_t* path, nv::message& msg, EventListener* listener, uint32_t timeoutMs) override;
    void requestCommand(uint32_t command, uint32_t target, nv::message& msg, EventListener* listener,
                        uint32_t timeoutMs) override;
    void requestCommand(uint32_t command, const uint32_t* path, nv::message& msg, EventListener* listener,
                        uint32_t timeoutMs) override;
    void cancel(EventListener* listener) override;
    // The looper has already taken this handler's part off the route: a device message routed to
    // {0, 5} reaches handler 5 with both ids removed.
    void receive(nv::message& msg) override;

    uint32_t getLastRequestId() const { return lastRequestId; }
    void setLastRequestId(uint32_t r) { lastRequestId = r; }
    uint32_t pendingCount() const { return pending.size(); }

private:
    typedef U32RefMap<EventListener> PendingMap;

    // Sends; answers false when a device message had no connection to go to.
    bool sendTo(uint32_t target, nv::message& msg);
    bool sendAlong(const uint32_t* path, nv::message& msg);
    uint32_t stampRequest(nv::message& msg);
    void track(uint32_t requestId, bool sent, EventListener* listener, uint32_t timeoutMs);
    void armFor(uint32_t due);
    void onTimeout(IEvent* event);
    void dropPending();

    uint32_t id;
    uint32_t lastRequestId;
    Reference<EventListener> notifyListener;
    // A plain pointer, so unlike the Reference members it neither counts nor releases by itself.
    IHandlerHooks* hooks;
    PendingMap pending; // extra = deadline on the routing host's clock
    Reference<EventListener> timeoutListener;
    uint32_t deadlineTimer; // the one wait, for the earliest deadline
    uint32_t armedDue;
    uint32_t armings; // the cookie of the wait that runs
    // The time-out walks under way, innermost first (a listener may run a
    // nested message loop); the destructor marks them ended.
    struct TimeoutWalk {
        bool ended;
        TimeoutWalk* outer;
    };
    // Head of the chain linked through outer: when a second walk starts inside a first, this
    // points to the second, whose outer is the first.
    TimeoutWalk* walks;
};

#pragma once
// The base of the services that live inside the client and speak the device's
// object protocol: a handler under a fixed id, a table of objects, paged
// listing, policies, subscriptions and notifications.
#include <stdint.h>

#include "api/connection/ihandler.h"
#include "foundation/vector.h"
#include "foundation/message_map.h"

class IEvent;

// The fixed handler ids of the client's own services.
enum ServiceId : uint32_t {
    SERVICE_ID_FIRST = 1,
    SERVICE_DISCOVERY = 3,
    SERVICE_ID_LAST = 5,
};

class MessageHandlerBase : public IHandlerHooks {
public:
    enum : uint32_t { PAGE_SIZE = 19 };

    explicit MessageHandlerBase(uint32_t serviceId);
    ~MessageHandlerBase() override;

    // Requests are queued and answered from the message loop, one per timer event.
    void onMessage(const nv::message& msg) override;
    void onUnmatchedReply(uint32_t, const nv::message&) override {}
    virtual void dispatch(const nv::message& request);
    virtual nv::message onGetAll(const nv::message& request);
    // CMD_GET: the first object.
    virtual nv::message onGet(const nv::message& request);
    virtual nv::message onAddObject(const nv::message& request);
    virtual nv::message onSetObject(const nv::message& request);
    virtual nv::message onRemoveObject(const nv::message& request);
    virtual bool isHidden(const nv::message& object);
    virtual nv::message onCommand(const nv::message& request, uint32_t command);
    virtual void onFirstSubscriber() {}
    virtual void onLastSubscriber() {}

    uint32_t addObject(const nv::message& object);
    void setObject(uint32_t id, const nv::message& object);
    bool removeObject(uint32_t id);
    void notifyObject(const nv::message& object);
    void notifyAll();

    IHandler* getHandler() const { return handler; }
    const U32MessageMap& getObjects() const { return objects; }
    uint32_t subscriberCount() const { return subscribers.size(); }
    void setNextId(uint32_t id) { nextId = id; }

    static nv::message makeErrorReply(uint32_t code, const string& text);

protected:
    U32MessageMap objects;

private:
    void process(IEvent* event);
    void subscribe(const nv::message& request);
    void unsubscribe(const nv::message& request);
    void notify(const nv::message* object);
    nv::message policies();

    Reference<IHandler> handler;
    Reference<EventListener> processListener;
    uint32_t nextId;
    vector<nv::message> queue;
    vector<vector<unsigned int>> subscribers;
};

#pragma once
// Local endpoints of the message protocol.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/message.h"
#include "foundation/string.h"

class EventListener;

// The owner's callbacks.
class IHandlerHooks : public virtual IBase {
public:
    virtual ~IHandlerHooks() {}
    // A message that is not a reply to a pending request.
    virtual void onMessage(const nv::message& msg) = 0;
    // A reply whose request id matches no pending request.
    virtual void onUnmatchedReply(uint32_t requestId, const nv::message& msg) = 0;
};

// A path is an array of handler ids ended by NO_HANDLER, holding at least one id.
class IHandler : public virtual IBase {
public:
    enum : uint32_t { NO_HANDLER = 0xFFFFFFFFu };

    virtual ~IHandler() {}
    virtual void close() = 0;
    virtual uint32_t getID() = 0;
    virtual void setID(uint32_t id) = 0;
    virtual void attach() = 0;
    virtual void detach() = 0;
    virtual bool subscribe(EventListener* listener, const uint32_t* path, nv::message& msg) = 0;
    virtual bool unsubscribe(EventListener* listener, const uint32_t* path, nv::message& msg) = 0;
    virtual bool isSubscribed() = 0;
    virtual void send(uint32_t target, nv::message& msg) = 0;
    virtual void send(const uint32_t* path, nv::message& msg) = 0;
    virtual void sendCommand(uint32_t command, uint32_t target, nv::message& msg) = 0;
    virtual void sendCommand(uint32_t command, const uint32_t* path, nv::message& msg) = 0;
    virtual uint32_t request(uint32_t target, nv::message& msg) = 0;
    virtual uint32_t request(const uint32_t* path, nv::message& msg) = 0;
    virtual uint32_t requestCommand(uint32_t command, uint32_t target, nv::message& msg) = 0;
    virtual uint32_t requestCommand(uint32_t command, const uint32_t* path, nv::message& msg) = 0;
    virtual void reply(const nv::message& request, nv::message& reply) = 0;
    virtual void replyError(const nv::message& request, uint32_t code, const string& text) = 0;
    virtual void request(uint32_t target, nv::message& msg, EventListener* listener, uint32_t timeoutMs) = 0;
    virtual void request(const uint32_t* path, nv::message& msg, EventListener* listener, uint32_t timeoutMs) = 0;
    virtual void requestCommand(uint32_t command, uint32_t target, nv::message& msg, EventListener* listener,
                                uint32_t timeoutMs) = 0;
    virtual void requestCommand(uint32_t command, const uint32_t* path, nv::message& msg, EventListener* listener,
                                uint32_t timeoutMs) = 0;
    // Forgets one pending request of the listener without calling it.
    virtual void cancel(EventListener* listener) = 0;
    virtual void receive(nv::message& msg) = 0;
};

// A new handler (count 0), registered at once under id or, for NO_HANDLER,
// under the lowest free id.
IHandler* createHandler(IHandlerHooks* hooks, uint32_t id);

// Whether a reply reports an error; fills the code and text when asked.
bool isError(const nv::message& reply, uint32_t* code, string* text);

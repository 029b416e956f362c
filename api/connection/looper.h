#pragma once
// The router: the table of local handlers, the session proxy and the global
// handler with its listeners.
#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/iproxy.h"
#include "foundation/vector.h"

class Looper : public ILooper {
public:
    Looper();
    ~Looper() override;

    IProxy* getProxy() override;
    void setProxy(IProxy* p) override { proxy = p; }
    void registerHandler(IHandler* handler) override;
    void unregisterHandler(IHandler* handler) override;
    void send(uint32_t target, nv::message& msg) override;
    void receive(nv::message& msg) override;
    void* cast(unsigned int id) override { return id == CLASS_ID ? this : nullptr; }

    IHandler* globalHandlerOf();
    void addGlobalListener(EventListener* listener);
    // For diagnostics and tests: the handler table.
    const vector<IHandler*>& getHandlers() const { return handlers; }

private:
    // Hears every message that reaches the global handler.
    class GlobalHooks : public IHandlerHooks {
    public:
        ~GlobalHooks() override;
        void onMessage(const nv::message& msg) override;
        void onUnmatchedReply(uint32_t, const nv::message&) override {}
        vector<EventListener*> listeners; // counted
    };

    void deliver(uint32_t h, nv::message& msg);
    void markGone(uint32_t id, bool isGone);

    vector<IHandler*> handlers; // index = id; null = free; not counted
    uint32_t firstFree;         // no free id below it
    // Ids whose handler left and that nobody took since: a reply on its way
    // when its asker closed still comes to them.
    vector<uint8_t> gone;
    Reference<IProxy> proxy;
    Reference<IHandler> globalHandler;
    GlobalHooks* globalHooks;
};

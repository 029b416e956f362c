#pragma once
// A routing host for tests: timers that run only when the test fires them, a
// connection that is there or not, and a proxy that keeps what it is sent.
#include <map>
#include <vector>

#include "api/connection/iproxy.h"
#include "api/connection/routing_host.h"
#include "foundation/event.h"

class FakeTimerEvent : public IEvent {
public:
    explicit FakeTimerEvent(void* c) : cookie(c) {}
    void* cookie;
};

class MemoryProxy : public IProxy {
public:
    void send(nv::message& msg) override { sent.push_back(msg); }
    nv::message saveState() override { return nv::message(); }
    void loadState(const nv::message&) override {}
    uint32_t getPeerId() override { return peerId; }
    void setPeerId(uint32_t id) override { peerId = id; }
    void start(const string&, const string&, EventListener*) override {}

    std::vector<nv::message> sent;
    uint32_t peerId = 0xFFFFFFFFu;
};

class FakeHost : public IRoutingHost {
public:
    struct Timer {
        unsigned int ms;
        Reference<EventListener> listener;
        void* cookie;
    };

    FakeHost() : proxy(new MemoryProxy()) { previous = setRoutingHost(this); }
    ~FakeHost() override { setRoutingHost(previous); }

    unsigned int addTimer(unsigned int ms, EventListener* listener, void* cookie, bool) override
    {
        unsigned int h = nextHandle++;
        timers[h] = Timer{ms, listener, cookie};
        return h;
    }
    void removeTimerByID(unsigned int handle) override { timers.erase(handle); }
    void removeTimer(EventListener* listener, void* cookie) override
    {
        for (auto i = timers.begin(); i != timers.end();)
            i = (i->second.listener.get() == listener && i->second.cookie == cookie) ? timers.erase(i) : std::next(i);
    }
    void* timerCookie(IEvent* event) override { return static_cast<FakeTimerEvent*>(event)->cookie; }
    bool hasConnection() override { return connected; }
    void closeConnection() override { ++closes; }
    IProxy* createProxy(ILooper*) override { return proxy.get(); }

    // Runs one timer as the toolkit would: it is gone before its listener runs.
    bool fire(unsigned int handle)
    {
        auto i = timers.find(handle);
        if (i == timers.end())
            return false;
        Timer t = i->second;
        timers.erase(i);
        Reference<IEvent> event(new FakeTimerEvent(t.cookie));
        t.listener->onEvent(event);
        return true;
    }
    // Fires every timer of the given interval, oldest first, including ones
    // started meanwhile; answers how many ran.
    int fireAll(unsigned int ms)
    {
        int n = 0;
        for (bool again = true; again;) {
            again = false;
            for (auto& t : timers)
                if (t.second.ms == ms) {
                    fire(t.first);
                    ++n;
                    again = true;
                    break;
                }
        }
        return n;
    }
    int countTimers(unsigned int ms) const
    {
        int n = 0;
        for (auto& t : timers)
            n += t.second.ms == ms;
        return n;
    }

    std::map<unsigned int, Timer> timers;
    unsigned int nextHandle = 0;
    bool connected = true;
    int closes = 0;
    Reference<MemoryProxy> proxy;
    IRoutingHost* previous = nullptr;
};

// Keeps every message delivered to it.
class MessageCollector : public EventListener {
public:
    void onEvent(IEvent* event) override;
    std::vector<nv::message> got;
};

// Every test starts with a fresh looper on a fake host and ends without one.
#include <gtest/gtest.h>
class RoutingTest : public ::testing::Test {
protected:
    void TearDown() override;
    FakeHost host;
};

std::vector<uint32_t> route(const nv::message& m, uint32_t field);
std::vector<uint32_t> ids(std::initializer_list<uint32_t> l);

#pragma once
// The secure proxy in memory: a connection that keeps what is written to it,
// timers that run only when a test fires them, and the device's side of the
// exchange and of the records.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/connection/iconnection.h"
#include "api/connection/ihandler.h"
#include "api/connection/proxy.h"
#include "api/connection/routing_host.h"
#include "foundation/event.h"
#include "tests/peer/peer_login.h"

#include <gtest/gtest.h>

typedef std::vector<unsigned char> Bytes;

class MemoryConnection : public IConnection {
public:
    struct Write {
        uint8_t channel;
        Bytes bytes;
    };
    string getHost() override { return string("127.0.0.1"); }
    uint32_t getPort() override { return 8291; }
    void connect(const string&, uint32_t) override {}
    void close(bool, const string& reason) override { reasons.push_back(reason.c_str()); }
    nv::message saveState() override { return nv::message(); }
    bool isOpen() override { return reasons.empty(); }
    bool hasSession() override { return false; }
    void addChannelListener(uint32_t channel, ChannelListener* l) override { listeners[channel] = l; }
    void removeChannelListener(uint32_t channel, ChannelListener* l) override
    {
        if (listeners[channel] == l)
            listeners.erase(channel);
    }
    void write(uint8_t channel, const unsigned char* data, uint32_t length) override
    {
        writes.push_back(Write{channel, Bytes(data, data + length)});
    }
    void addListener(EventListener*) override {}
    void removeListener(EventListener*) override {}
    void setActivityListener(EventListener*) override {}
    void refreshActivity(EventListener*) override {}
    void describeState(const char* texts[4], bool) override { texts[0] = texts[1] = texts[2] = texts[3] = ""; }
    void attach(const nv::message&) override {}

    std::vector<Write> writes;
    std::vector<std::string> reasons;
    std::map<uint32_t, ChannelListener*> listeners;
};

class ManualTimers : public IRoutingHost {
public:
    struct Timer {
        unsigned int ms;
        Reference<EventListener> listener;
    };
    ManualTimers() { previous = setRoutingHost(this); }
    ~ManualTimers() override { setRoutingHost(previous); }
    unsigned int addTimer(unsigned int ms, EventListener* l, void*, bool) override
    {
        timers[next] = Timer{ms, l};
        return next++;
    }
    void removeTimerByID(unsigned int h) override { timers.erase(h); }
    void removeTimer(EventListener* l, void*) override
    {
        for (auto i = timers.begin(); i != timers.end();)
            i = i->second.listener.get() == l ? timers.erase(i) : std::next(i);
    }
    void* timerCookie(IEvent*) override { return nullptr; }
    bool hasConnection() override { return true; }
    void closeConnection() override {}
    IProxy* createProxy(ILooper*) override { return nullptr; }

    int count(unsigned int ms) const
    {
        int n = 0;
        for (auto& t : timers)
            n += t.second.ms == ms;
        return n;
    }
    // Runs the oldest timer of that interval; false when there is none.
    bool fire(unsigned int ms);

    std::map<unsigned int, Timer> timers;
    unsigned int next = 100;
    IRoutingHost* previous;
};

// Keeps every message and connect event it hears.
class Collector : public IHandlerHooks, public EventListener {
public:
    void onMessage(const nv::message& msg) override;
    void onUnmatchedReply(uint32_t, const nv::message& msg) override { messages.push_back(msg); }
    void onEvent(IEvent* event) override;
    std::vector<nv::message> messages;
    std::vector<std::pair<bool, bool>> events; // (succeeded, noAnswer)
    std::function<void()> onEachMessage;
};

// The device: its login and its two record ciphers.
class Device {
public:
    explicit Device(peer::LoginVariant v, peer::LoginMisbehaviour m = peer::LoginMisbehaviour());
    ~Device();
    peer::DeviceLogin login;
    std::unique_ptr<CbcHmacCipher> tx, rx;
    RecordReader reader;
    bool accepted = false;
    void makeCiphers();
    // Seals a message as the device does.
    Bytes seal(const nv::message& msg, unsigned char ivSeed = 3);
};

class ProxyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the login and plays the device's side up to the proof.
    void login(const char* user = "admin", const char* password = "secret");
    // Every channel-6 write since the last call, opened as records.
    std::vector<nv::message> deviceReads();
    // Delivers bytes to the proxy in frames of at most 255 bytes.
    void deliver(const Bytes& bytes);
    // A message from the device to the test handler.
    nv::message toHandler(uint32_t reqid);
    Bytes lastWrite() { return conn->writes.back().bytes; }

    ManualTimers timers;
    Reference<MemoryConnection> conn;
    Reference<Proxy> proxy;
    Reference<Collector> collector;
    Reference<IHandler> handler;
    std::unique_ptr<Device> device;
    peer::LoginVariant variant = peer::LoginVariant::Ec;
    size_t readUpTo = 0;
};

std::vector<peer::LoginUser> deviceUsers();
std::vector<uint32_t> routeOf(const nv::message& m, uint32_t field);

#pragma once
// The secure proxy on a memory connection: timers that run only when a test
// fires them, and the device's side of the exchange and of the records.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/connection/ihandler.h"
#include "api/connection/proxy.h"
#include "foundation/event.h"
#include "tests/peer/peer_login.h"
#include "tests/support/held_timer_host.h"
#include "tests/support/memory_connection.h"

#include <gtest/gtest.h>

typedef std::vector<unsigned char> Bytes;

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

    HeldTimerHost timers;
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

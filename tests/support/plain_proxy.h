#pragma once
// A session proxy for routing tests: messages travel unprotected on one
// channel of the current connection, each as a 32-bit little-endian length
// followed by its "M2" bytes, the form the device peer speaks when no login
// is set.
#include <stdint.h>

#include "api/connection/channel_listener.h"
#include "api/connection/iconnection.h"
#include "api/connection/iproxy.h"
#include "foundation/vector.h"

class ILooper;

class PlainProxy : public IProxy, public ChannelListener {
public:
    enum : uint32_t { CHANNEL = 6, MAX_MESSAGE = 1u << 20 };

    PlainProxy(ILooper* looper, IConnection* connection);
    ~PlainProxy() override;

    void send(nv::message& msg) override;
    nv::message saveState() override { return nv::message(); }
    void loadState(const nv::message&) override {}
    uint32_t getPeerId() override { return peerId; }
    void setPeerId(uint32_t id) override { peerId = id; }
    void start(const string&, const string&, EventListener*) override {}
    void onData(uint32_t channel, const unsigned char* data, uint32_t length) override;

private:
    Reference<IConnection> connection;
    ILooper* looper; // not counted: the looper owns the proxy
    uint32_t peerId;
    vector<unsigned char> buffer;
};

// A new plain proxy on the connection (count 0).
IProxy* createPlainProxy(ILooper* looper, IConnection* connection);

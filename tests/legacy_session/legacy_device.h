#pragma once
// The far end of the legacy session in memory: a connection that keeps what
// the filter writes, and a device that answers it through a LegacyServer,
// delivering its bytes in frames of at most 255 bytes as the connection would.
#include <string>
#include <vector>

#include "api/connection/iconnection.h"
#include "net/legacy/legacy_crypto_filter.h"
#include "tests/peer/legacy_server.h"

class MemoryConnection : public IConnection {
public:
    struct Write {
        uint8_t channel;
        std::vector<uint8_t> bytes;
    };

    string getHost() override { return string("memory"); }
    uint32_t getPort() override { return 0; }
    void connect(const string&, uint32_t) override {}
    void close(bool, const string& reason) override
    {
        open = false;
        closeReasons.push_back(std::string(reason.c_str(), reason.size()));
    }
    nv::message saveState() override { return nv::message(); }
    bool isOpen() override { return open; }
    bool hasSession() override { return true; }
    void addChannelListener(uint32_t channel, ChannelListener* l) override { listeners.push_back({channel, l}); }
    void removeChannelListener(uint32_t channel, ChannelListener* l) override;
    void write(uint8_t channel, const unsigned char* data, uint32_t length) override
    {
        writes.push_back(Write{channel, std::vector<uint8_t>(data, data + length)});
    }
    void addListener(EventListener*) override {}
    void removeListener(EventListener*) override {}
    void setActivityListener(EventListener*) override {}
    void refreshActivity(EventListener*) override {}
    void describeState(const char* texts[4], bool) override { texts[0] = texts[1] = texts[2] = texts[3] = ""; }
    void attach(const nv::message&) override {}

    // Delivers bytes to the channel's listener in frames as the reader would.
    void deliver(uint32_t channel, const std::vector<uint8_t>& bytes);
    size_t listenerCount(uint32_t channel) const;

    std::vector<Write> writes;
    std::vector<std::string> closeReasons;
    bool open = true;

private:
    struct Entry {
        uint32_t channel;
        ChannelListener* listener;
    };
    std::vector<Entry> listeners;
};

class LegacyDevice {
public:
    explicit LegacyDevice(MemoryConnection* c) : connection(c) {}
    // Answers everything written since the last call: A with B, requests with
    // replies. Records are collected in received.
    void pump();
    void sendB() { connection->deliver(5, server.publicValue()); }
    // The link is up: a device set to speak first sends B now.
    void linkUp()
    {
        if (server.switches.valueFirst)
            sendB();
    }
    void sendMessage(const nv::message& msg);

    MemoryConnection* connection;
    LegacyServer server;
    size_t handled = 0;
    bool answerRequests = true;
    size_t replyPadding = 0;
    std::vector<nv::message> received;
    bool broken = false;
};

std::vector<uint32_t> routeOf(const nv::message& m, uint32_t field);

#pragma once
// What the connection tests share: pumping the GUI thread's messages with a
// bound, and recorders for connection events, activity levels and frames.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "api/connection/activity_event.h"
#include "api/connection/channel_listener.h"
#include "api/connection/connection_event.h"
#include "api/connection/tcp_connection.h"
#include "tests/peer/peer_client.h"

// Pumps until done() or the bound; answers done().
bool pumpUntil(const std::function<bool()>& done, unsigned int boundMs);
void pumpFor(unsigned int ms);

struct StateRecord {
    uint32_t state;
    std::string text;
    DWORD at;
};

class EventRecorder : public EventListener {
public:
    void onEvent(IEvent* event) override;
    std::vector<StateRecord> events;
};

class LevelRecorder : public EventListener {
public:
    void onEvent(IEvent* event) override;
    std::vector<uint32_t> levels;
};

struct FrameRecord {
    uint32_t channelByte;
    std::vector<uint8_t> data;
    size_t eventsBefore; // connection events already seen when it arrived
};

class FrameRecorder : public ChannelListener {
public:
    explicit FrameRecorder(EventRecorder* e = nullptr) : events(e) {}
    void onData(uint32_t channel, const unsigned char* data, uint32_t length) override;
    std::vector<uint8_t> joined() const;
    std::vector<FrameRecord> frames;
    EventRecorder* events;
};

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Connects to host:port and pumps until the first connection event.
    void connectTo(const char* host, uint16_t port, unsigned int boundMs = 15000);
    bool connected() const;

    PeerClient peer;
    Reference<TcpConnection> connection;
    Reference<EventRecorder> events;
};

std::vector<uint8_t> pattern(size_t n, uint8_t seed = 0);

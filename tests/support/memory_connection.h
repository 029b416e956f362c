#pragma once
// A connection in memory for tests of what sits on a connection (proxies,
// filters, fuzz targets): it keeps what is written and why it was closed, and
// hands bytes to its channel listeners in frames as the frame reader does.
#include <stdint.h>

#include <string>
#include <vector>

#include "api/connection/iconnection.h"

class MemoryConnection : public IConnection {
public:
    struct Write {
        uint8_t channel;
        std::vector<unsigned char> bytes;
    };
    // Longest frame the reader hands over; the rest of a message follows on
    // the continuation channel.
    enum : uint32_t { FRAME = 255, CONTINUATION = 0xFF };

    string getHost() override { return string("127.0.0.1"); }
    uint32_t getPort() override { return 8291; }
    void connect(const string&, uint32_t) override {}
    void close(bool graceful, const string& reason) override;
    nv::message saveState() override { return nv::message(); }
    bool isOpen() override { return closeReasons.empty(); }
    bool hasSession() override { return true; }
    void addChannelListener(uint32_t channel, ChannelListener* listener) override;
    void removeChannelListener(uint32_t channel, ChannelListener* listener) override;
    void write(uint8_t channel, const unsigned char* data, uint32_t length) override;
    void addListener(EventListener*) override {}
    void removeListener(EventListener*) override {}
    void setActivityListener(EventListener*) override {}
    void refreshActivity(EventListener*) override {}
    void describeState(const char* texts[4], bool detach) override;
    void attach(const nv::message&) override {}

    // The newest listener of the channel, or null.
    ChannelListener* listener(uint32_t channel) const;
    size_t listenerCount(uint32_t channel) const;
    bool hasListeners() const { return !listeners.empty(); }
    // Hands bytes to the channel's newest listener in frames of at most FRAME
    // bytes, as the frame reader would; nothing when no one listens.
    void deliver(uint32_t channel, const std::vector<unsigned char>& bytes);
    // Hands one frame as it is to the newest listener of the channel, with
    // the channel byte the frame carries (the channel, or CONTINUATION);
    // nothing when no one listens.
    void frame(uint32_t channel, uint32_t channelByte, const unsigned char* data, uint32_t length);
    void frame(uint32_t channel, uint32_t channelByte, const std::vector<unsigned char>& bytes)
    {
        frame(channel, channelByte, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    // The bytes of the newest write (empty before the first).
    std::vector<unsigned char> lastWrite() const;

    std::vector<Write> writes;
    std::vector<std::string> closeReasons;

private:
    struct Entry {
        uint32_t channel;
        ChannelListener* listener;
    };
    std::vector<Entry> listeners;
};

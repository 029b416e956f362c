#pragma once
// The byte stream to the device: channels of frames over one transport.
#include <stdint.h>

#include "api/connection/channel_listener.h"
#include "foundation/base.h"
#include "foundation/message.h"
#include "foundation/string.h"

class EventListener;

class IConnection : public virtual IBase {
public:
    // The field of every saved state that says which kind of connection
    // saved it, so that a hand-over makes the same kind again.
    enum : uint32_t { STATE_IS_MAC = 0x00000004 };

    virtual ~IConnection() {}
    virtual string getHost() = 0;
    virtual uint32_t getPort() = 0;
    // Starts connecting; the outcome reaches the listeners as a ConnectionEvent.
    virtual void connect(const string& address, uint32_t port) = 0;
    // A graceful close sends what is queued first.
    virtual void close(bool graceful, const string& reason) = 0;
    // The state for a hand-over to another process.
    virtual nv::message saveState() = 0;
    virtual bool isOpen() = 0;
    virtual bool hasSession() = 0;
    // Channel listeners are not counted: their owner removes them.
    virtual void addChannelListener(uint32_t channel, ChannelListener* listener) = 0;
    virtual void removeChannelListener(uint32_t channel, ChannelListener* listener) = 0;
    virtual void write(uint8_t channel, const unsigned char* data, uint32_t length) = 0;
    virtual void addListener(EventListener* listener) = 0;
    virtual void removeListener(EventListener* listener) = 0;
    virtual void setActivityListener(EventListener* listener) = 0;
    virtual void refreshActivity(EventListener* listener) = 0;
    // Fills keys and values alternately: {key, value, key, value}.
    virtual void describeState(const char* texts[4], bool detach) = 0;
    virtual void attach(const nv::message& state) = 0;
};

// The current connection, not counted, or null.
IConnection* getConnection();
void releaseConnection();
// Makes a new connection (MAC when mac is true) the current one, with one
// counted reference; the previous current connection is the caller's to
// release first.
IConnection* createConnection(bool mac);
// The same for a handed-over connection, which is then attached to state.
IConnection* createConnection(const nv::message& state);

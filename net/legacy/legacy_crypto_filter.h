#pragma once
// The older session proxy: a Diffie-Hellman exchange of 248-byte numbers on
// channel 5, then every message as a record under one feedback cipher state
// per direction. The exchange starts with the first message sent; messages
// wait for it in order.
#include <stdint.h>

#include "api/connection/channel_listener.h"
#include "api/connection/iconnection.h"
#include "api/connection/iproxy.h"
#include "foundation/event.h"
#include "foundation/vector.h"
#include "net/crypto/feedback_rc4.h"
#include "net/legacy/legacy_exchange.h"
#include "net/legacy/legacy_record.h"

class ILooper;

class LegacyCryptoFilter : public IProxy, public ChannelListener {
public:
    enum : uint32_t {
        CHANNEL = 5,
        IDLE_MS = 20000,
        ANSWER_MS = 10000,
        WHITENING_KEY_LENGTH = 12,
        FIELD_PEER_ID = 0x08000001,
        FIELD_RECEIVE_STATE = 0x30000002,
        FIELD_SEND_STATE = 0x30000003
    };

    // whiteningKey: WHITENING_KEY_LENGTH bytes that differ between runs.
    LegacyCryptoFilter(ILooper* looper, IConnection* connection, const unsigned char* whiteningKey);
    ~LegacyCryptoFilter() override;

    void send(nv::message& msg) override;
    nv::message saveState() override;
    void loadState(const nv::message& state) override;
    uint32_t getPeerId() override { return peerId; }
    void setPeerId(uint32_t id) override { peerId = id; }
    void start(const string&, const string&, EventListener*) override {}
    void onData(uint32_t channel, const unsigned char* data, uint32_t length) override;

    bool established() const { return !handshakePending && sendState && receiveState; }

private:
    LegacyCryptoFilter(const LegacyCryptoFilter&) = delete;
    LegacyCryptoFilter& operator=(const LegacyCryptoFilter&) = delete;

    void sendFirstHandshake();
    void doHandshake(const unsigned char* data, uint32_t length);
    void sendRecord(nv::message& msg);
    void readRecords(const unsigned char* data, uint32_t length);
    void closeWith(const char* reason);
    void dropStates();
    void restartIdleTimer();
    void onKeepAlive(IEvent* event);
    void onNoAnswer(IEvent* event);

    Reference<IConnection> connection;
    ILooper* looper; // not counted: the looper owns its proxy
    FeedbackRc4* receiveState;
    FeedbackRc4* sendState;
    LegacyExchange exchange;
    bool handshakePending;
    bool closed;
    LegacyRecordReader records;
    FeedbackRc4 whitening;
    vector<nv::message> outQueue;
    uint32_t peerId;
    unsigned int timer;
    Reference<EventListener> keepAliveListener;
    Reference<EventListener> noAnswerListener;
    bool awaitingAnswer;
};

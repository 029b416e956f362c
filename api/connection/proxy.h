#pragma once
// The secure session proxy: runs the login exchange on channel 6 of the
// connection, then carries every message between the looper and the device as
// a sealed record; queues messages until the exchange is done, keeps an idle
// session alive and closes one whose device stopped answering. Every wait of
// the exchange is bounded: the login hears one connect event when the device
// does not answer in time, its challenge or its proof, or when the connection
// closes before the exchange is done.
#include <stdint.h>

#include "api/connection/channel_listener.h"
#include "api/connection/iconnection.h"
#include "api/connection/iproxy.h"
#include "foundation/event.h"
#include "foundation/timer_handle.h"
#include "foundation/vector.h"
#include "net/secure_login.h"
#include "net/secure_record.h"

class ILooper;

class Proxy : public IProxy, public ChannelListener {
public:
    enum : uint32_t { CHANNEL = 6, NO_PEER = 0xFFFFFFFFu };
    enum : uint32_t { IDLE = 0, CHALLENGE_SENT = 1, RESPONSE_SENT = 2, ESTABLISHED = 3, FAILED = 4 };
    enum : uint32_t { CHALLENGE_MS = 3000, IDLE_MS = 20000, NO_ANSWER_MS = 10000 };
    // Keys of the saved state.
    enum : uint32_t { STATE_PEER_ID = 0x08000001, STATE_RECEIVE_KEY = 0x30000002, STATE_SEND_KEY = 0x30000003 };

    // Listens on the channel of connection, which may be null (then nothing
    // leaves the proxy).
    Proxy(ILooper* looper, IConnection* connection);
    ~Proxy() override;

    void send(nv::message& msg) override;
    nv::message saveState() override;
    void loadState(const nv::message& state) override;
    uint32_t getPeerId() override { return peerId; }
    void setPeerId(uint32_t id) override { peerId = id; }
    void start(const string& user, const string& password, EventListener* listener) override;
    void onData(uint32_t channel, const unsigned char* data, uint32_t length) override;

    uint32_t getState() const { return state; }
    // Tests shorten the waits; the program keeps the defaults.
    void setIntervals(uint32_t challengeMs, uint32_t idleMs, uint32_t noAnswerMs);
    // Where the login's and the records' random bytes come from.
    void setRandomSource(LoginRandomSource source) { random = source; }

private:
    void onChallengeTimeout(IEvent* event);
    void onConnectionEvent(IEvent* event);
    // Tells the login once per exchange that the device did not answer: a
    // later silence or close adds nothing.
    void reportNoAnswer();
    void onKeepAlive(IEvent* event);
    void onNoAnswer(IEvent* event);
    void answerChallenge(const unsigned char* data, uint32_t length);
    void checkProof(const unsigned char* data, uint32_t length);
    void readRecords(const unsigned char* data, uint32_t length);
    bool deriveKeys();
    void closeWith(const char* reason);
    void stopTimer();
    void dropCiphers();
    // Drops the ciphers and wipes the key blocks they were made from.
    void forgetKeys();

    Reference<IConnection> connection;
    ILooper* looper; // not counted: the looper owns the proxy
    uint32_t state;
    uint32_t peerId;
    CbcHmacCipher* receiveCipher;
    CbcHmacCipher* sendCipher;
    RecordReader records;
    vector<nv::message> outQueue;
    Reference<EventListener> loginListener;
    vector<unsigned char> receiveKey;
    vector<unsigned char> sendKey;
    SecureLogin* exchange;
    uint32_t timer;
    // The running timer is the idle wait, due no later than idleMs after the
    // last record sent (lastSendMs, on the routing host's clock). Sending
    // leaves it running; it re-arms itself for what is left when it fires
    // early, so a record costs no timer calls.
    bool idleWaitRunning;
    uint32_t lastSendMs;
    Reference<EventListener> challengeListener;
    Reference<EventListener> keepAliveListener;
    Reference<EventListener> noAnswerListener;
    Reference<EventListener> connectionListener;
    uint8_t awaitingAnswer;
    // The login has had a no-answer report for the exchange under way.
    bool reported;
    // Set by a close: what still arrives on the channel is dropped.
    bool closed;
    uint32_t challengeMs, idleMs, noAnswerMs;
    LoginRandomSource random;
};

// A new secure proxy on the current connection (count 0).
IProxy* createProxy(ILooper* looper);

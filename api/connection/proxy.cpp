/*
 * Runs a password-authenticated, encrypted session over one channel of a connection. start sends
 * the first handshake message, answerChallenge replies and derives the keys, and checkProof opens
 * the session or fails it. After that, send seals messages into records and readRecords opens
 * incoming ones for the looper; messages sent earlier wait in outQueue. One timer id serves in
 * turn the wait for the challenge, for the proof and for idleness, and idleWaitRunning tells the
 * last apart. Calls that may lead to the release of this object are made under a local reference
 * to it.
 */
#include "api/connection/proxy.h"

#include "api/connection/connect_event.h"
#include "api/connection/connection_event.h"
#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/route.h"
#include "api/connection/routing_host.h"
#include "foundation/platform.h"
#include "foundation/stream.h"
#include "net/crypto/wipe.h"
#include "net/record_keys.h"

namespace {

// The default for random, which supplies both the login exchange and the IV of each record.
bool systemRandom(void* buffer, uint32_t length) { return platformRandomBytes(buffer, length); }

} // namespace

Proxy::Proxy(ILooper* l, IConnection* c)
    : connection(c), looper(l), state(IDLE), peerId(NO_PEER), receiveCipher(nullptr), sendCipher(nullptr),
      exchange(nullptr), timer(NO_TIMER), idleWaitRunning(false), lastSendMs(0), awaitingAnswer(0), reported(false),
      closed(false), challengeMs(CHALLENGE_MS), idleMs(IDLE_MS), noAnswerMs(NO_ANSWER_MS), random(systemRandom)
{
    challengeListener = createListener<Proxy>(this, &Proxy::onChallengeTimeout);
    connectionListener = createListener<Proxy>(this, &Proxy::onConnectionEvent);
    if (connection) {
        connection->addChannelListener(CHANNEL, this);
        connection->addListener(connectionListener);
    }
    keepAliveListener = createListener<Proxy>(this, &Proxy::onKeepAlive);
    noAnswerListener = createListener<Proxy>(this, &Proxy::onNoAnswer);
}

Proxy::~Proxy()
{
    stopTimer();
    // The no-answer timer has no stored id, so it is removed through its listener.
    getRoutingHost()->removeTimer(noAnswerListener, nullptr);
    if (connection) {
        connection->removeChannelListener(CHANNEL, this);
        connection->removeListener(connectionListener);
    }
    delete exchange;
    forgetKeys();
}

// The values are read when a wait starts or expires. noAnswer covers both the wait for the proof
// and the wait after a keep-alive.
void Proxy::setIntervals(uint32_t challenge, uint32_t idle, uint32_t noAnswer)
{
    challengeMs = challenge;
    idleMs = idle;
    noAnswerMs = noAnswer;
}

void Proxy::stopTimer()
{
    if (timer != NO_TIMER)
        getRoutingHost()->removeTimerByID(timer);
    timer = NO_TIMER;
    // Cleared along with the id, so the flag is never set without a timer.
    idleWaitRunning = false;
}

void Proxy::dropCiphers()
{
    delete receiveCipher;
    delete sendCipher;
    receiveCipher = nullptr;
    sendCipher = nullptr;
    // Bytes of an unfinished record are of no use once the cipher for them is gone.
    records.clear();
}

void Proxy::forgetKeys()
{
    // The ciphers were made from these key buffers and go before them.
    dropCiphers();
    // Wiped before clearing, because clear alone leaves the key bytes in memory.
    wipe(receiveKey);
    receiveKey.clear();
    wipe(sendKey);
    sendKey.clear();
}

void Proxy::start(const string& user, const string& password, EventListener* listener)
{
    loginListener = listener;
    reported = false;
    delete exchange;
    exchange = createSecureLogin(user, password, random);
    if (!exchange) {
        // Keys from a guessable scalar would protect nothing.
        logStream << "ERROR: no random bytes for the login" << endl;
        state = FAILED;
        closeWith("no random bytes for the login");
        return;
    }
    vector<unsigned char> first = exchange->firstMessage();
    logStream << "sending first challenge" << endl;
    // Timer and state are set before the write, so an answer or a disconnect that arrives during
    // it already finds CHALLENGE_SENT.
    stopTimer();
    timer = getRoutingHost()->addTimer(challengeMs, challengeListener, nullptr, false);
    state = CHALLENGE_SENT;
    if (connection)
        connection->write(CHANNEL, first.data(), first.size());
}

// The device left the challenge or the proof unanswered: the connection stays
// open for the login to decide, and a late answer still goes on.
void Proxy::onChallengeTimeout(IEvent*)
{
    // The one-shot timer has fired, so its id no longer names anything to remove.
    timer = NO_TIMER;
    idleWaitRunning = false;
    reportNoAnswer();
}

// A connection that ends during the exchange would otherwise leave the login
// waiting: it hears the same no-answer report as for a silent device, and
// finds the connection closed.
void Proxy::onConnectionEvent(IEvent* event)
{
    // State 0 is the end of the connection, as MacLink::close reports it.
    if (static_cast<IConnectionEvent*>(event)->getState() != 0)
        return;
    if (state != CHALLENGE_SENT && state != RESPONSE_SENT)
        return;
    Reference<Proxy> self(this);
    stopTimer();
    reportNoAnswer();
}

void Proxy::reportNoAnswer()
{
    // The timeout and the disconnect can both come here; the login hears of the first only, until
    // start resets the flag.
    if (reported)
        return;
    reported = true;
    deliverConnectEvent(loginListener, false, true);
}

void Proxy::onData(uint32_t, const unsigned char* data, uint32_t length)
{
    Reference<Proxy> self(this);
    // Whatever arrives shows that the other end is alive, so the keep-alive is answered before the
    // data is even looked at.
    if (awaitingAnswer) {
        getRoutingHost()->removeTimer(noAnswerListener, nullptr);
        awaitingAnswer = 0;
    }
    if (closed)
        return;
    switch (state) {
    case CHALLENGE_SENT: answerChallenge(data, length); break;
    case RESPONSE_SENT: checkProof(data, length); break;
    case ESTABLISHED: readRecords(data, length); break;
    // Before start and after a failed login no data is expected, so it ends the session.
    default: closeWith("received garbage"); break;
    }
}

void Proxy::answerChallenge(const unsigned char* data, uint32_t length)
{
    logStream << "recvd peer challenge " << length << endl;
    stopTimer();
    vector<unsigned char> answer;
    SecureLogin::AnswerResult result = exchange ? exchange->answer(data, length, answer) : SecureLogin::UNUSABLE;
    if (result != SecureLogin::ANSWERED) {
        logStream << "login answer refused: " << SecureLogin::reason(result) << endl;
        closeWith("bogus challenge");
        return;
    }
    if (connection)
        connection->write(CHANNEL, answer.data(), answer.size());
    state = RESPONSE_SENT;
    // Must follow the answer, since the master secret comes from the exchange. The keys exist
    // before the proof is checked, but send keeps queueing until the state is ESTABLISHED.
    deriveKeys();
    // The proof is waited for as long as the keep-alive waits for an answer.
    if (!closed)
        timer = getRoutingHost()->addTimer(noAnswerMs, challengeListener, nullptr, false);
}

bool Proxy::deriveKeys()
{
    forgetKeys();
    const string& master = exchange->masterSecret();
    // The second argument separates the receive block from the send block, giving each direction
    // its own key.
    string rx = deriveRecordKeyBlock(master, false, false);
    string tx = deriveRecordKeyBlock(master, true, false);
    bool ok = rx.length() == RECORD_KEY_BLOCK_LENGTH && tx.length() == RECORD_KEY_BLOCK_LENGTH;
    if (ok) {
        const unsigned char* r = reinterpret_cast<const unsigned char*>(rx.data());
        const unsigned char* t = reinterpret_cast<const unsigned char*>(tx.data());
        receiveKey.insert(receiveKey.end(), r, r + RECORD_KEY_BLOCK_LENGTH);
        sendKey.insert(sendKey.end(), t, t + RECORD_KEY_BLOCK_LENGTH);
        receiveCipher = createRecordCipher(receiveKey.data());
        sendCipher = createRecordCipher(sendKey.data());
    }
    // These are further copies of the key material and must not outlive the call.
    wipe(rx);
    wipe(tx);
    return ok;
}

void Proxy::checkProof(const unsigned char* data, uint32_t length)
{
    logStream << "recvd response" << endl;
    stopTimer();
    bool holds = exchange && exchange->verify(data, length);
    // Spent whatever the outcome: the keys are already derived, and a second proof cannot be
    // checked against it.
    delete exchange;
    exchange = nullptr;
    if (!holds) {
        // The device did not prove itself: nothing may be sealed for it under
        // keys it may have got without the password.
        state = FAILED;
        forgetKeys();
        // Both flags false report a refused login; a device that stayed silent is reported with
        // the last flag true.
        deliverConnectEvent(loginListener, false, false);
        return;
    }
    // Set before the queue is flushed, or send would put each message back into it.
    state = ESTABLISHED;
    // Sending may close the session; what is left then is dropped with it.
    uint32_t n = outQueue.size();
    for (uint32_t i = 0; i < n && i < outQueue.size(); ++i)
        send(outQueue[i]);
    outQueue.clear();
}

void Proxy::readRecords(const unsigned char* data, uint32_t length)
{
    if (!receiveCipher)
        return;
    // The connection delivers a plain byte stream, so one call may bring part of a record or
    // several. The remainder stays in records for the next call.
    records.append(data, length);
    // The looper may close the session from within receive: the cipher is
    // looked up again for every record.
    while (!closed && receiveCipher) {
        nv::message msg;
        RecordReader::Result result = records.next(*receiveCipher, msg);
        if (result == RecordReader::NEED_MORE)
            return;
        if (result == RecordReader::UNREADABLE) {
            logStream << "ERROR: record without a message dropped" << endl;
            // Only this record is lost; the loop goes on with the one behind it.
            continue;
        }
        if (result != RecordReader::MESSAGE) {
            closeWith(RecordReader::reason(result));
            return;
        }
        if (looper)
            looper->receive(msg);
    }
}

void Proxy::send(nv::message& msg)
{
    if (!msg.hasArray(routeKey(SYS_TO))) {
        logStream << "message to me - I don't whant to handle it" << endl;
        msg.dump(logStream, "", 0);
        return;
    }
    // Queued without a route head, which is added when the message really goes out. FAILED is let
    // through so that the missing cipher drops the message instead of queueing it for good.
    if (state != ESTABLISHED && state != FAILED) {
        outQueue.add(msg);
        return;
    }
    if (!sendCipher || closed)
        return;
    // Restarts the idle wait: any other timer (the wait for the device's
    // proof) stops, a running idle wait stays and is due later.
    lastSendMs = getRoutingHost()->tickMs();
    // A send normally just updates lastSendMs and leaves the timer running, which saves replacing
    // it for each record; onKeepAlive works out the rest.
    if (timer == NO_TIMER || !idleWaitRunning) {
        stopTimer();
        timer = getRoutingHost()->addTimer(idleMs, keepAliveListener, nullptr, false);
        idleWaitRunning = timer != NO_TIMER;
    }
    if (peerId != NO_PEER) {
        uint32_t head[2] = {2, peerId};
        // Changes the caller's message, so the same object must not be sent twice.
        pushRoute(msg, SYS_TO, head, 2);
    }
    unsigned char iv[RECORD_IV_LENGTH];
    if (!random(iv, sizeof iv)) {
        logStream << "ERROR: no random bytes for a record, message dropped" << endl;
        return;
    }
    vector<unsigned char> record;
    if (!sealMessage(*sendCipher, iv, msg, record)) {
        logStream << "ERROR: message too long for one record, dropped, size=" << msg.flattenSize() << endl;
        return;
    }
    if (connection)
        connection->write(CHANNEL, record.data(), record.size());
}

void Proxy::onKeepAlive(IEvent*)
{
    timer = NO_TIMER;
    idleWaitRunning = false;
    if (closed)
        return;
    // Records went out since the wait began: wait for the rest of idleMs
    // after the last one.
    uint32_t idle = getRoutingHost()->tickMs() - lastSendMs;
    if (idle < idleMs) {
        timer = getRoutingHost()->addTimer(idleMs - idle, keepAliveListener, nullptr, false);
        idleWaitRunning = timer != NO_TIMER;
        return;
    }
    Reference<Proxy> self(this);
    // onData clears this and removes the timer set below; if nothing arrives in noAnswerMs,
    // onNoAnswer closes the session.
    awaitingAnswer = 1;
    nv::message noop;
    getGlobalHandler()->requestCommand(CMD_NOOP, 1, noop);
    getRoutingHost()->addTimer(noAnswerMs, noAnswerListener, nullptr, false);
}

void Proxy::onNoAnswer(IEvent*) { closeWith("other end is not responding"); }

void Proxy::closeWith(const char* reason)
{
    Reference<Proxy> self(this);
    // Set before the connection is closed, so that data or sends arriving during the close are
    // ignored.
    closed = true;
    dropCiphers();
    // A closed session needs no keep-alive.
    stopTimer();
    getRoutingHost()->removeTimer(noAnswerListener, nullptr);
    awaitingAnswer = 0;
    if (connection)
        connection->close(false, string(reason));
}

nv::message Proxy::saveState()
{
    nv::message m;
    m.setU32(STATE_PEER_ID, peerId);
    // Keys are given out only for a live session: closeWith drops the ciphers, and a closed
    // session then saves just its peer id.
    if (state == ESTABLISHED) {
        if (receiveCipher)
            m.setRaw(STATE_RECEIVE_KEY, receiveKey);
        if (sendCipher)
            m.setRaw(STATE_SEND_KEY, sendKey);
    }
    return m;
}

void Proxy::loadState(const nv::message& m)
{
    peerId = m.getU32(STATE_PEER_ID, NO_PEER);
    // Only whole key blocks make ciphers; anything else is no key.
    nv::byte_vector rx = m.getRaw(STATE_RECEIVE_KEY, nv::byte_vector());
    nv::byte_vector tx = m.getRaw(STATE_SEND_KEY, nv::byte_vector());
    if (rx.size() == RECORD_KEY_BLOCK_LENGTH) {
        // The old cipher goes before the key buffer it was made from is replaced.
        delete receiveCipher;
        wipe(receiveKey);
        receiveKey.clear();
        receiveKey = rx;
        receiveCipher = createRecordCipher(receiveKey.data());
    }
    if (tx.size() == RECORD_KEY_BLOCK_LENGTH) {
        delete sendCipher;
        wipe(sendKey);
        sendKey.clear();
        sendKey = tx;
        sendCipher = createRecordCipher(sendKey.data());
    }
    wipe(rx);
    wipe(tx);
    // A session needs both directions; with one key alone the cipher made from it is dropped and
    // the state stays as it was. With both, the session is open without a new handshake, and the
    // first send starts the idle wait.
    if (receiveCipher && sendCipher) {
        state = ESTABLISHED;
        closed = false;
        records.clear();
    } else {
        dropCiphers();
    }
}

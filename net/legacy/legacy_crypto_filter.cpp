/*
 * Runs the client end of the session between looper and connection. The first message sent starts
 * the key exchange and waits in outQueue with those that follow; the peer's value arrives in
 * onData, keys the two cipher states and releases the queue in order. After that, messages leave
 * as sealed records, and arriving bytes pass through the record reader to the looper. When no
 * record has been sent for a while, a no-op request goes out, and silence after it closes the
 * session. Closing is final: closed is never reset.
 */
#include "net/legacy/legacy_crypto_filter.h"

#include <string.h>

#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/route.h"
#include "api/connection/routing_host.h"
#include "foundation/message_fields.h"
#include "foundation/platform.h"
#include "foundation/stream.h"
#include "net/crypto/wipe.h"

LegacyCryptoFilter::LegacyCryptoFilter(ILooper* l, IConnection* c, const unsigned char* whiteningKey)
    : connection(c), looper(l), receiveState(nullptr), sendState(nullptr), handshakePending(true), closed(false),
      peerId(0xFFFFFFFFu), timer(NO_TIMER), awaitingAnswer(false)
{
    // The connection may be null, so later uses check it as well.
    if (connection)
        connection->addChannelListener(CHANNEL, this);
    keepAliveListener = createListener(this, &LegacyCryptoFilter::onKeepAlive);
    noAnswerListener = createListener(this, &LegacyCryptoFilter::onNoAnswer);
    whitening.init(whiteningKey, whiteningKey + WHITENING_KEY_LENGTH, LegacyExchange::KEY_DROP);
}

LegacyCryptoFilter::~LegacyCryptoFilter()
{
    dropStates();
    IRoutingHost* host = getRoutingHost();
    if (timer != NO_TIMER)
        host->removeTimerByID(timer);
    // The id of the answer timer is not kept, so that timer is removed by its listener.
    host->removeTimer(noAnswerListener, nullptr);
    if (connection)
        connection->removeChannelListener(CHANNEL, this);
}

// Also wipes the exchange's exponent. The pointers are nulled, so a repeated call does no harm.
void LegacyCryptoFilter::dropStates()
{
    delete receiveState;
    delete sendState;
    receiveState = nullptr;
    sendState = nullptr;
    exchange.forget();
}

void LegacyCryptoFilter::closeWith(const char* reason)
{
    dropStates();
    records.clear();
    outQueue.clear();
    // Set before the connection is closed, so that calls coming back from there are ignored and
    // the loops over records and queued messages stop.
    closed = true;
    if (timer != NO_TIMER) {
        getRoutingHost()->removeTimerByID(timer);
        timer = NO_TIMER;
    }
    if (connection)
        connection->close(false, string(reason));
}

void LegacyCryptoFilter::send(nv::message& msg)
{
    // A message without a SYS_TO route is only dumped to the log, neither queued nor sent.
    if (!msg.hasArray(routeKey(SYS_TO))) {
        logStream << "message to me - I don't whant to handle it" << endl;
        msg.dump(logStream, "", 0);
        return;
    }
    if (closed)
        return;
    if (handshakePending) {
        outQueue.push_back(msg);
        // Later messages find the exchange started and only join the queue, so one public value
        // goes out.
        if (!exchange.started())
            sendFirstHandshake();
        return;
    }
    sendRecord(msg);
}

void LegacyCryptoFilter::sendFirstHandshake()
{
    unsigned char random[LEGACY_NUMBER_LENGTH];
    unsigned char publicValue[LEGACY_NUMBER_LENGTH];
    // Without the system's generator there is no secret exponent to have.
    if (!platformRandomBytes(random, sizeof random)) {
        wipe(random, sizeof random);
        closeWith("g**r mod m failed");
        return;
    }
    unsigned char ignored[FeedbackRc4::TAG_LENGTH] = {0};
    // Stirs the system's random bytes with a cipher keyed for this run. The tag is a dummy and the
    // verdict is ignored: only the change to the bytes matters.
    whitening.decryptAndCheck(ignored, random, sizeof random);
    const char* failure = exchange.start(random, publicValue);
    wipe(random, sizeof random);
    if (failure) {
        closeWith(failure);
        return;
    }
    logStream << "sending first handshake" << endl;
    if (connection)
        connection->write(CHANNEL, publicValue, sizeof publicValue);
}

void LegacyCryptoFilter::restartIdleTimer()
{
    IRoutingHost* host = getRoutingHost();
    // Removing the old timer keeps a single idle timer, and its time counts from the last record
    // sent, not received.
    if (timer != NO_TIMER)
        host->removeTimerByID(timer);
    timer = host->addTimer(IDLE_MS, keepAliveListener, nullptr, false);
}

void LegacyCryptoFilter::sendRecord(nv::message& msg)
{
    if (!sendState || !connection)
        return;
    restartIdleTimer();
    // 0xFFFFFFFF means that no peer id is known. Otherwise the pair 2, peerId is added to the
    // route, in the caller's own message.
    if (peerId != 0xFFFFFFFFu) {
        const uint32_t front[2] = {2, peerId};
        pushRoute(msg, SYS_TO, front, 2);
    }
    nv::byte_vector m2 = msg.flatten();
    vector<unsigned char> record;
    // Sealing advances the cipher state, so records must be written in the order they are sealed.
    // A refused message leaves the state alone, and the records after it still open at the peer.
    if (!sealLegacyRecord(*sendState, m2.data(), m2.size(), record)) {
        logStream << "ERROR: message too long for a record dropped, size=" << m2.size() << endl;
        return;
    }
    connection->write(CHANNEL, record.data(), record.size());
}

void LegacyCryptoFilter::onData(uint32_t, const unsigned char* data, uint32_t length)
{
    // The looper or the connection may let go of this filter while it works.
    Reference<LegacyCryptoFilter> self(this);
    if (closed)
        return;
    // Any bytes count as the answer, even part of a record.
    if (awaitingAnswer) {
        getRoutingHost()->removeTimer(noAnswerListener, nullptr);
        awaitingAnswer = false;
    }
    if (handshakePending)
        doHandshake(data, length);
    else
        readRecords(data, length);
}

void LegacyCryptoFilter::doHandshake(const unsigned char* data, uint32_t length)
{
    logStream << "doing handshake" << endl;
    // A value before our own was sent has no exponent to meet: refused.
    unsigned char secret[LEGACY_NUMBER_LENGTH];
    // The peer's value must arrive whole in one call: pieces are not gathered here, and any length
    // but 248 is refused.
    const char* failure = exchange.finish(data, length, secret);
    if (failure) {
        closeWith(failure);
        return;
    }
    dropStates();
    sendState = new FeedbackRc4();
    receiveState = new FeedbackRc4();
    keyLegacyStates(secret, *sendState, *receiveState);
    wipe(secret, sizeof secret);
    handshakePending = false;
    // The pending flag is already down, so a send made during this loop goes straight out instead
    // of joining the queue.
    vector<nv::message> queued(static_cast<vector<nv::message>&&>(outQueue));
    for (nv::message* m = queued.begin(); m != queued.end() && !closed; ++m)
        sendRecord(*m);
}

void LegacyCryptoFilter::readRecords(const unsigned char* data, uint32_t length)
{
    if (!receiveState)
        return;
    records.append(data, length);
    vector<unsigned char> plain;
    // One call can bring several records or part of one. With two records of N = 10, 22 bytes
    // each, and 40 bytes held, the first is opened and the other 18 wait. The looper may close the
    // session while handling a message, hence the test on each round.
    while (!closed) {
        switch (records.next(*receiveState, plain)) {
        case LegacyRecordReader::NEED_MORE: return;
        case LegacyRecordReader::GARBAGE: closeWith("received garbage"); return;
        case LegacyRecordReader::DECRYPTION_FAILED: closeWith("decryption failed"); return;
        case LegacyRecordReader::RECORD: {
            nv::message msg;
            if (!msg.unflatten(plain.data(), plain.size())) {
                logStream << "ERROR: unreadable message dropped, size=" << plain.size() << endl;
                // Leaves only the switch: the record was opened and removed, so the cipher is
                // still in step and the next one can be read.
                break;
            }
            looper->receive(msg);
            break;
        }
        }
    }
}

void LegacyCryptoFilter::onKeepAlive(IEvent*)
{
    // Cleared before the request, because a record sent on its behalf stores a new timer id that
    // must not be overwritten.
    timer = NO_TIMER;
    awaitingAnswer = true;
    nv::message empty;
    getGlobalHandler()->requestCommand(CMD_NOOP, 1, empty);
    getRoutingHost()->addTimer(ANSWER_MS, noAnswerListener, nullptr, false);
}

void LegacyCryptoFilter::onNoAnswer(IEvent*)
{
    // Closing may release the last outside reference; this one keeps the object alive until the
    // return.
    Reference<LegacyCryptoFilter> self(this);
    closeWith("other end is not responding");
}

// Saves both cipher states as they stand in mid-stream, so that loadState can continue each
// direction. Queued messages and partly received records are not included.
nv::message LegacyCryptoFilter::saveState()
{
    nv::message state;
    state.setU32(FIELD_PEER_ID, peerId);
    unsigned char bytes[FeedbackRc4::STATE_LENGTH];
    if (receiveState) {
        receiveState->saveState(bytes);
        state.setRaw(FIELD_RECEIVE_STATE, nv::byte_vector(bytes, bytes + sizeof bytes));
    }
    if (sendState) {
        sendState->saveState(bytes);
        state.setRaw(FIELD_SEND_STATE, nv::byte_vector(bytes, bytes + sizeof bytes));
    }
    wipe(bytes, sizeof bytes);
    return state;
}

void LegacyCryptoFilter::loadState(const nv::message& state)
{
    // The peer id is taken over even when the states below are refused.
    peerId = state.getU32(FIELD_PEER_ID, 0xFFFFFFFFu);
    nv::byte_vector none;
    nv::byte_vector receive = state.getRaw(FIELD_RECEIVE_STATE, none);
    nv::byte_vector send = state.getRaw(FIELD_SEND_STATE, none);
    // Anything but two whole states leaves the exchange to run again.
    if (receive.size() != FeedbackRc4::STATE_LENGTH || send.size() != FeedbackRc4::STATE_LENGTH)
        return;
    dropStates();
    receiveState = new FeedbackRc4();
    sendState = new FeedbackRc4();
    receiveState->loadState(receive.data());
    sendState->loadState(send.data());
    wipe(receive.data(), receive.size());
    wipe(send.data(), send.size());
    handshakePending = false;
    // Bytes collected under the replaced receive state do not belong to the loaded one.
    records.clear();
}

/*
 * Runs LegacyCryptoFilter against a simulated device over an in-memory connection. The first
 * routed message makes the filter write its key exchange number on channel 5; once the device has
 * answered, queued messages follow as encrypted records. Each device.pump() lets the device work
 * through what the filter has written, so a fresh session takes one pump for the exchange and
 * another for the messages. The cases cover ordering, refused peer values, damaged records,
 * handing a session to another filter, and the idle timers.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/route.h"
#include "foundation/message_fields.h"
#include "net/legacy/legacy_config.h"
#include "tests/legacy_session/legacy_device.h"
#include "tests/support/routing_test.h"

namespace {

const unsigned char whiteningKey[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Builds a message with a route and one number in field 1, which valueOf reads back. The route
// matters: the filter drops a message that has none.
nv::message routed(std::initializer_list<uint32_t> to, uint32_t value)
{
    nv::message m;
    m.setU32Array(routeKey(SYS_TO), vector<uint32_t>(to.begin(), to.end()));
    m.setU32(1 | nv::FIELD_U32, value);
    return m;
}

// The default 0xDEAD differs from the values the tests send, so a lost field cannot pass for a
// real one.
uint32_t valueOf(const nv::message& m) { return m.getU32(1 | nv::FIELD_U32, 0xDEAD); }

class LegacySessionTest : public RoutingTest {
protected:
    LegacyCryptoFilter* makeFilter(MemoryConnection* c) { return new LegacyCryptoFilter(getLooper(), c, whiteningKey); }
    // Brings the session up by sending one message. The first pump completes the exchange, the
    // second lets the device read that message, so the device ends up with one received message. A
    // failed assertion leaves only this helper, not the calling test.
    void establish()
    {
        nv::message m = routed({4}, 1);
        filter->send(m);
        device.pump();
        ASSERT_TRUE(filter->established());
        device.pump();
    }

    // The declaration order matters: device and filter are both built from connection, so it must
    // be initialised before them and destroyed after them.
    Reference<MemoryConnection> connection{new MemoryConnection()};
    LegacyDevice device{connection.get()};
    Reference<LegacyCryptoFilter> filter{makeFilter(connection.get())};
};

} // namespace

TEST_F(LegacySessionTest, MessagesQueuedBeforeTheExchangeGoOutAfterItInOrder)
{
    EXPECT_EQ(1u, connection->listenerCount(5));
    nv::message first = routed({4, 9}, 1), second = routed({6}, 2);
    filter->send(first);
    filter->send(second);
    // Two messages were sent but only the exchange number is written; both messages wait in the
    // filter.
    ASSERT_EQ(1u, connection->writes.size());
    EXPECT_EQ(5, connection->writes[0].channel);
    EXPECT_EQ(size_t(LEGACY_NUMBER_LENGTH), connection->writes[0].bytes.size());
    EXPECT_FALSE(filter->established());

    device.pump();
    EXPECT_TRUE(filter->established());
    // The three writes are the exchange number and one for each queued message.
    ASSERT_EQ(3u, connection->writes.size());
    device.pump();
    EXPECT_FALSE(device.broken);
    ASSERT_EQ(2u, device.received.size());
    EXPECT_EQ(1u, valueOf(device.received[0]));
    EXPECT_EQ(std::vector<uint32_t>({4, 9}), routeOf(device.received[0], SYS_TO));
    EXPECT_EQ(2u, valueOf(device.received[1]));

    nv::message third = routed({4}, 3);
    filter->send(third);
    device.pump();
    ASSERT_EQ(3u, device.received.size());
    EXPECT_EQ(3u, valueOf(device.received[2]));
    EXPECT_TRUE(connection->closeReasons.empty());
}

TEST_F(LegacySessionTest, ARequestGetsItsReplyAcrossSeveralFrames)
{
    // With the filter as the looper's proxy, the handler's request travels through the session and
    // the reply comes back through it.
    getLooper()->setProxy(filter.get());
    Reference<IHandler> handler(createHandler(nullptr, IHandler::NO_HANDLER));
    Reference<MessageCollector> replies(new MessageCollector());
    // The padding makes the reply too large for one frame, so the filter has to join several
    // before it can open the record.
    device.replyPadding = 600;
    nv::message m;
    handler->requestCommand(CMD_NOOP + 1, 4, m, replies, 5000);
    // The first pump finishes the exchange that the request started; the second reads the request
    // and sends the reply.
    device.pump();
    device.pump();
    ASSERT_EQ(1u, device.received.size());
    EXPECT_EQ(CMD_NOOP + 1, device.received[0].getU32(SYS_CMD | nv::FIELD_U32, 0));
    ASSERT_EQ(1u, replies->got.size());
    EXPECT_EQ(1u, replies->got[0].getU32(SYS_STATUS | nv::FIELD_U32, 0));
    EXPECT_EQ(600u, replies->got[0].getRaw(1 | nv::FIELD_RAW, nv::byte_vector()).size());
    // The request is answered: its wait, when it fires, brings no time-out.
    host.fireAll(5000);
    EXPECT_EQ(1u, replies->got.size());
    getLooper()->setProxy(nullptr);
}

TEST_F(LegacySessionTest, APeerValueOfTheWrongLengthIsBogus)
{
    device.server.switches.shortValue = true;
    nv::message m = routed({4}, 1);
    filter->send(m);
    device.pump();
    ASSERT_EQ(std::vector<std::string>({"recvd bogus data"}), connection->closeReasons);
    EXPECT_FALSE(filter->established());
    // Nothing more leaves, and later frames are dropped.
    size_t written = connection->writes.size();
    nv::message later = routed({4}, 2);
    filter->send(later);
    device.sendB();
    EXPECT_EQ(written, connection->writes.size());
    EXPECT_EQ(1u, connection->closeReasons.size());
}

TEST_F(LegacySessionTest, APeerValueBeforeOursIsRefused)
{
    device.server.switches.valueFirst = true;
    // The device delivers its value although the filter has not sent anything, so there is no
    // exchange for the value to belong to.
    device.linkUp();
    ASSERT_EQ(std::vector<std::string>({"recvd bogus data"}), connection->closeReasons);
    EXPECT_TRUE(connection->writes.empty());
    // Refused, not answered: no exchange starts on the closed session.
    nv::message m = routed({4}, 1);
    filter->send(m);
    EXPECT_TRUE(connection->writes.empty());
}

TEST_F(LegacySessionTest, PeerValuesGivingAKnownSecretAreBogus)
{
    nv::message m = routed({4}, 1);
    filter->send(m);
    // Every power of M - 1 modulo M is either 1 or M - 1, so this peer value would leave only two
    // possible secrets. The number is stored with its lowest byte last, and as M is odd,
    // subtracting 1 there needs no borrow.
    std::vector<uint8_t> top(getLegacyModulus(), getLegacyModulus() + LEGACY_NUMBER_LENGTH);
    top.back() -= 1; // M - 1; M is odd
    connection->deliver(5, top);
    EXPECT_EQ(std::vector<std::string>({"recvd bogus data"}), connection->closeReasons);

    // The first session is closed by now, so the second value needs its own connection and filter.
    Reference<MemoryConnection> other(new MemoryConnection());
    Reference<LegacyCryptoFilter> second(makeFilter(other.get()));
    nv::message n = routed({4}, 1);
    second->send(n);
    // Every power of 1 is 1, so the secret would be known whatever number the filter had chosen.
    std::vector<uint8_t> one(LEGACY_NUMBER_LENGTH, 0);
    one.back() = 1;
    other->deliver(5, one);
    EXPECT_EQ(std::vector<std::string>({"recvd bogus data"}), other->closeReasons);
}

TEST_F(LegacySessionTest, AFlippedCheckValueFailsDecryptionAndNothingArrives)
{
    getLooper()->setProxy(filter.get());
    Reference<IHandler> handler(createHandler(nullptr, IHandler::NO_HANDLER));
    Reference<MessageCollector> replies(new MessageCollector());
    device.server.switches.flipCheck = true;
    nv::message m;
    handler->requestCommand(CMD_NOOP + 1, 4, m, replies, 5000);
    device.pump();
    device.pump();
    // The request itself arrives intact; only the reply carries the altered check value, so the
    // collector stays empty.
    ASSERT_EQ(1u, device.received.size());
    EXPECT_TRUE(replies->got.empty());
    EXPECT_EQ(std::vector<std::string>({"decryption failed"}), connection->closeReasons);
    getLooper()->setProxy(nullptr);
}

TEST_F(LegacySessionTest, AHeadShorterThanARecordIsGarbage)
{
    // The exchange must be finished first. Before that, bytes on channel 5 are taken as the peer's
    // value, and a wrong length closes with "recvd bogus data" instead.
    establish();
    connection->deliver(5, std::vector<uint8_t>(11, 0));
    EXPECT_EQ(std::vector<std::string>({"received garbage"}), connection->closeReasons);
}

TEST_F(LegacySessionTest, SavedStateContinuesBothStreamsInANewFilter)
{
    establish();
    // A message from the device moves the receiving stream on from its start, so the saved state
    // has to carry a real position for both directions.
    nv::message reply = routed({0}, 70);
    device.sendMessage(reply);
    device.pump();
    filter->setPeerId(7);
    nv::message state = filter->saveState();
    EXPECT_EQ(7u, state.getU32(LegacyCryptoFilter::FIELD_PEER_ID, 0));
    EXPECT_EQ(259u, state.getRaw(LegacyCryptoFilter::FIELD_RECEIVE_STATE, nv::byte_vector()).size());
    EXPECT_EQ(259u, state.getRaw(LegacyCryptoFilter::FIELD_SEND_STATE, nv::byte_vector()).size());

    // What the old filter would have written next...
    nv::message next = routed({3, 4}, 5);
    // send takes its argument by reference and the peer id adds to the route, so each filter gets
    // its own copy. Otherwise the two writes could differ for that reason alone.
    nv::message copy = next;
    size_t before = connection->writes.size();
    filter->send(copy);
    std::vector<uint8_t> expected = connection->writes.at(before).bytes;
    // Taking the old filter's write back leaves the connection as it was at saveState, so the new
    // filter's write lands at the same index.
    connection->writes.pop_back();

    Reference<LegacyCryptoFilter> taken(makeFilter(connection.get()));
    taken->loadState(state);
    EXPECT_TRUE(taken->established());
    EXPECT_EQ(7u, taken->getPeerId());
    // Releasing the old filter takes it off channel 5, so only the new one handles what the device
    // sends.
    filter = nullptr;
    // ...the new one writes byte for byte, and the device reads it.
    taken->send(next);
    ASSERT_EQ(before + 1, connection->writes.size());
    EXPECT_EQ(expected, connection->writes.back().bytes);
    // Points the device at the new filter's write, the one it should read next.
    device.handled = before;
    device.pump();
    EXPECT_FALSE(device.broken);
    ASSERT_FALSE(device.received.empty());
    // The peer id set before saving shows up as the prefix 2, 7 in front of the route 3, 4.
    EXPECT_EQ(std::vector<uint32_t>({2, 7, 3, 4}), routeOf(device.received.back(), SYS_TO));

    // The receiving stream continues too.
    getLooper()->setProxy(taken.get());
    Reference<IHandler> handler(createHandler(nullptr, IHandler::NO_HANDLER));
    Reference<MessageCollector> replies(new MessageCollector());
    taken->setPeerId(0xFFFFFFFFu);
    nv::message m;
    handler->requestCommand(CMD_NOOP + 1, 4, m, replies, 5000);
    // One pump is enough here: the session came with the saved state, so no exchange precedes the
    // request.
    device.pump();
    ASSERT_EQ(1u, replies->got.size());
    EXPECT_TRUE(connection->closeReasons.empty());
    getLooper()->setProxy(nullptr);
}

TEST_F(LegacySessionTest, ASavedStateOfTheWrongSizeStartsANewExchange)
{
    establish();
    nv::message state = filter->saveState();
    nv::byte_vector shortState = state.getRaw(LegacyCryptoFilter::FIELD_SEND_STATE, nv::byte_vector());
    // One byte less than the 259 of a complete state. Only the sending half is damaged, yet the
    // filter must take neither half, as the empty receive state below shows.
    shortState.resize(258);
    state.setRaw(LegacyCryptoFilter::FIELD_SEND_STATE, shortState);

    Reference<MemoryConnection> other(new MemoryConnection());
    Reference<LegacyCryptoFilter> taken(makeFilter(other.get()));
    taken->loadState(state);
    EXPECT_FALSE(taken->established());
    EXPECT_EQ(0u, taken->saveState().getRaw(LegacyCryptoFilter::FIELD_RECEIVE_STATE, nv::byte_vector()).size());
    nv::message m = routed({4}, 1);
    taken->send(m);
    ASSERT_EQ(1u, other->writes.size());
    // A write of exactly this length is the exchange number, so the filter is starting over and
    // not sending a record.
    EXPECT_EQ(size_t(LEGACY_NUMBER_LENGTH), other->writes[0].bytes.size());
}

TEST_F(LegacySessionTest, IdleSessionSendsAKeepAliveAndClosesWithoutAnswer)
{
    getLooper()->setProxy(filter.get());
    establish();
    EXPECT_EQ(1, host.count(LegacyCryptoFilter::IDLE_MS));
    ASSERT_TRUE(host.fireOldest(LegacyCryptoFilter::IDLE_MS));
    // Firing the idle timer sends the keep-alive and starts the timer again, so a silent session
    // keeps being probed.
    EXPECT_EQ(1, host.count(LegacyCryptoFilter::IDLE_MS));
    // The device must stay quiet, since its reply to the keep-alive would stop the answer timer
    // that is counted below.
    device.answerRequests = false;
    device.pump();
    ASSERT_FALSE(device.received.empty());
    EXPECT_EQ(uint32_t(CMD_NOOP), device.received.back().getU32(SYS_CMD | nv::FIELD_U32, 0));
    EXPECT_EQ(std::vector<uint32_t>({1}), routeOf(device.received.back(), SYS_TO));
    EXPECT_EQ(1, host.count(LegacyCryptoFilter::ANSWER_MS));

    // Any data is an answer.
    nv::message note = routed({0}, 1);
    device.sendMessage(note);
    EXPECT_EQ(0, host.count(LegacyCryptoFilter::ANSWER_MS));

    // The second keep-alive gets no answer. Sending it does not close the connection; only the
    // expired answer timer does.
    ASSERT_TRUE(host.fireOldest(LegacyCryptoFilter::IDLE_MS));
    EXPECT_TRUE(connection->closeReasons.empty());
    ASSERT_TRUE(host.fireOldest(LegacyCryptoFilter::ANSWER_MS));
    EXPECT_EQ(std::vector<std::string>({"other end is not responding"}), connection->closeReasons);
    getLooper()->setProxy(nullptr);
}

TEST_F(LegacySessionTest, AMessageWithoutRouteIsDroppedAndTheFilterLeavesItsChannel)
{
    nv::message m;
    m.setU32(1 | nv::FIELD_U32, 1);
    filter->send(m);
    // Nothing at all is written, so a message without a route does not even start the exchange.
    EXPECT_TRUE(connection->writes.empty());
    filter = nullptr;
    EXPECT_EQ(0u, connection->listenerCount(5));
}

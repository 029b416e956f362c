// The secure proxy against the device's side in memory: the exchange in both
// variants, the queue, records both ways, the close reasons, keep-alive, the
// peer-id route and the hand-over of the session state.
#include <gtest/gtest.h>

#include "tests/secure_proxy/proxy_fixture.h"

#include "api/connection/connect_event.h"
#include "api/connection/ilooper.h"
#include "api/connection/route.h"
#include "tests/support/log_capture.h"

namespace {

// Field 7 carries the number by which a test recognises the message, and the padding makes it
// longer. No route is set: handler->send takes a target, while a test that calls proxy->send must
// set the route itself.
nv::message numbered(uint32_t n, uint32_t padding = 0)
{
    nv::message m;
    m.setU32(7 | nv::FIELD_U32, n);
    if (padding)
        m.setString(8 | nv::FIELD_STRING, string(std::string(padding, 'p').c_str()));
    return m;
}

bool failingRandom(void*, uint32_t) { return false; }

class ProxyVariants : public ProxyTest, public ::testing::WithParamInterface<peer::LoginVariant> {};

TEST_P(ProxyVariants, QueuedMessagesLeaveInOrderOnceTheProofHolds)
{
    variant = GetParam();
    nv::message before = numbered(1);
    // Sent before the login has even started, so it must wait in the queue.
    handler->send(3, before);
    EXPECT_TRUE(conn->writes.empty());

    device.reset(new Device(variant));
    proxy->start(string("admin"), string("secret"), collector);
    Bytes challenge = device->login.challenge(lastWrite());
    proxy->onData(6, challenge.data(), challenge.size());
    // The second message falls between the answer and the proof. The session isn't proven yet, so
    // it has to queue behind the first.
    nv::message during = numbered(2);
    handler->send(3, during);
    ASSERT_TRUE(device->login.checkAnswer(lastWrite()));
    size_t handshakeWrites = conn->writes.size();
    // Just the first message and the answer have been written. A third write would mean that a
    // queued message left before the device proved itself.
    EXPECT_EQ(2u, handshakeWrites);
    Bytes proof = device->login.proof();
    // Has to be taken before the proof goes in, since the queue is written out during that call.
    readUpTo = handshakeWrites;
    proxy->onData(6, proof.data(), proof.size());
    ASSERT_EQ(Proxy::ESTABLISHED, proxy->getState());
    // Success raises no event; the listener hears only of trouble.
    EXPECT_TRUE(collector->events.empty());
    device->makeCiphers();

    std::vector<nv::message> got = deviceReads();
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(1u, got[0].getU32(7 | nv::FIELD_U32, 0));
    EXPECT_EQ(2u, got[1].getU32(7 | nv::FIELD_U32, 0));
    // Without a peer id the route stays as the handler gave it.
    EXPECT_EQ(std::vector<uint32_t>({3}), routeOf(got[0], SYS_TO));

    // A sealed message after login, and the device's answer to the handler.
    nv::message after = numbered(3);
    handler->send(3, after);
    got = deviceReads();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(3u, got[0].getU32(7 | nv::FIELD_U32, 0));
    deliver(device->seal(toHandler(41)));
    ASSERT_EQ(1u, collector->messages.size());
    EXPECT_EQ(41u, collector->messages[0].getU32(SYS_REQID | nv::FIELD_U32, 0));
    EXPECT_TRUE(conn->closeReasons.empty());
}

INSTANTIATE_TEST_SUITE_P(BothLogins, ProxyVariants,
                         ::testing::Values(peer::LoginVariant::Ec, peer::LoginVariant::Chap));

TEST_F(ProxyTest, PeerIdGoesInFrontOfTheRoute)
{
    login();
    proxy->setPeerId(7);
    nv::message m = numbered(1);
    vector<uint32_t> path;
    path.add(3);
    path.add(4);
    m.setU32Array(routeKey(SYS_TO), path);
    proxy->send(m);
    std::vector<nv::message> got = deviceReads();
    ASSERT_EQ(1u, got.size());
    // The proxy puts 2 and the peer id in front: the path 3, 4 with peer id 7 becomes 2, 7, 3, 4.
    EXPECT_EQ(std::vector<uint32_t>({2, 7, 3, 4}), routeOf(got[0], SYS_TO));
}

TEST_F(ProxyTest, RecordInThreeFramesReachesTheLooperOnce)
{
    login();
    nv::message m = toHandler(5);
    // 560 characters push the record past 510 bytes, so it needs a third frame.
    m.setString(8 | nv::FIELD_STRING, string(std::string(560, 'q').c_str()));
    Bytes rec = device->seal(m);
    ASSERT_GT(rec.size(), 510u);
    // The frames are fed by hand instead of through deliver(), so the test can look between them:
    // the handler must hear nothing until the last part is in.
    proxy->onData(6, rec.data(), 255);
    proxy->onData(0xFF, rec.data() + 255, 255);
    EXPECT_TRUE(collector->messages.empty());
    proxy->onData(0xFF, rec.data() + 510, rec.size() - 510);
    ASSERT_EQ(1u, collector->messages.size());
    EXPECT_EQ(560u, collector->messages[0].getString(8 | nv::FIELD_STRING, string()).length());
}

TEST_F(ProxyTest, TwoRecordsInOneFrameBothArrive)
{
    login();
    Bytes a = device->seal(toHandler(1), 1), b = device->seal(toHandler(2), 2);
    a.insert(a.end(), b.begin(), b.end());
    // One call brings two complete records. The proxy must go on opening until its reader runs
    // dry, or the second would lie there until more data came.
    proxy->onData(6, a.data(), a.size());
    ASSERT_EQ(2u, collector->messages.size());
    EXPECT_EQ(2u, collector->messages[1].getU32(SYS_REQID | nv::FIELD_U32, 0));
}

TEST_F(ProxyTest, WrongMacClosesWithDecryptionFailed)
{
    login();
    Bytes rec = device->seal(toHandler(1));
    // One flipped bit is enough: the record still has its full length but no longer passes the
    // check, and nothing of it may reach the handler.
    rec.back() ^= 1;
    deliver(rec);
    EXPECT_TRUE(collector->messages.empty());
    ASSERT_EQ(std::vector<std::string>({"decryption failed"}), conn->closeReasons);
    // What still arrives is dropped without a second close.
    deliver(device->seal(toHandler(2)));
    EXPECT_TRUE(collector->messages.empty());
    // A second close would report the same failure twice.
    EXPECT_EQ(1u, conn->closeReasons.size());
    // Nothing more is sealed either.
    size_t writes = conn->writes.size();
    // Sending is cut off as well: after a failed record the proxy writes nothing, even for a
    // handler that still holds a route.
    nv::message m = numbered(1);
    handler->send(3, m);
    EXPECT_EQ(writes, conn->writes.size());
}

TEST_F(ProxyTest, CloseDuringDeliveryLeavesTheRestUnopened)
{
    login();
    Bytes a = device->seal(toHandler(1), 1), b = device->seal(toHandler(2), 2);
    a.insert(a.end(), b.begin(), b.end());
    // The first message's handler ends the session: the silence timer fires.
    collector->onEachMessage = [this] {
        // Firing the idle timer sends the no-op and starts the wait for an answer; firing that one
        // closes the session. All of this happens inside the delivery of the first record.
        ASSERT_TRUE(timers.fireOldest(Proxy::IDLE_MS));
        ASSERT_TRUE(timers.fireOldest(Proxy::NO_ANSWER_MS));
    };
    nv::message m = numbered(1);
    // A sent record puts the idle timer in place, which the hook needs to have something to fire.
    handler->send(3, m);
    proxy->onData(6, a.data(), a.size());
    // The second record was already buffered when the session closed. The loop over the buffer
    // must look at the state after each delivery, or this count would be 2.
    EXPECT_EQ(1u, collector->messages.size());
    EXPECT_EQ(std::vector<std::string>({"other end is not responding"}), conn->closeReasons);
}

TEST_F(ProxyTest, DataWhileIdleIsGarbage)
{
    const unsigned char junk[] = {1, 2, 3};
    // No login has been started, so no data can be expected and any bytes close the connection.
    proxy->onData(6, junk, sizeof junk);
    EXPECT_EQ(std::vector<std::string>({"received garbage"}), conn->closeReasons);
}

TEST_F(ProxyTest, ShortRecordHeadIsGarbage)
{
    login();
    Bytes rec = device->seal(toHandler(1));
    // A first frame this short is refused at once instead of being held for a continuation, unlike
    // the 255-byte first part in the three-frame test.
    proxy->onData(6, rec.data(), 17);
    EXPECT_EQ(std::vector<std::string>({"received garbage"}), conn->closeReasons);
    EXPECT_TRUE(collector->messages.empty());
}

TEST_F(ProxyTest, BadChallengesAreBogus)
{
    peer::LoginMisbehaviour kinds[3];
    kinds[0].shortReply = true;
    kinds[1].invalidPoint = true;
    kinds[2].smallOrderPoint = true;
    // Each kind of bad reply gets its own connection and proxy, as the first refusal already
    // closes the connection it came on.
    for (auto& m : kinds) {
        Reference<MemoryConnection> c(new MemoryConnection());
        Reference<Proxy> p(new Proxy(getLooper(), c));
        Device d(peer::LoginVariant::Ec, m);
        p->start(string("admin"), string("secret"), collector);
        Bytes challenge = d.login.challenge(c->writes.back().bytes);
        ASSERT_FALSE(challenge.empty());
        p->onData(6, challenge.data(), challenge.size());
        EXPECT_EQ(std::vector<std::string>({"bogus challenge"}), c->closeReasons);
        // Only the first message was written. An answer to a bad point could give away something
        // about the secret, so the proxy must close without sending one.
        EXPECT_EQ(1u, c->writes.size());
        // The refusal also has to stop the timer that start() set, or it would fire for a closed
        // exchange.
        EXPECT_EQ(0, timers.count(Proxy::CHALLENGE_MS));
    }
}

TEST_F(ProxyTest, WrongProofTellsTheLoginAndKeepsTheConnection)
{
    peer::LoginMisbehaviour wrong;
    wrong.wrongProof = true;
    device.reset(new Device(peer::LoginVariant::Ec, wrong));
    proxy->start(string("admin"), string("secret"), collector);
    Bytes challenge = device->login.challenge(lastWrite());
    proxy->onData(6, challenge.data(), challenge.size());
    ASSERT_TRUE(device->login.checkAnswer(lastWrite()));
    Bytes proof = device->login.proof();
    proxy->onData(6, proof.data(), proof.size());
    EXPECT_EQ(Proxy::FAILED, proxy->getState());
    ASSERT_EQ(1u, collector->events.size());
    // Both values are false: the login failed, yet the device did answer. That sets a wrong proof
    // apart from the silence reported as (false, true).
    EXPECT_EQ(std::make_pair(false, false), collector->events[0]);
    EXPECT_TRUE(conn->closeReasons.empty());
    // Nothing is sealed for a device that did not prove itself.
    size_t writes = conn->writes.size();
    nv::message after = numbered(1);
    // The message is given a route so that only the failed state can stop it. Without one it would
    // be dropped in any case and the check would prove nothing.
    vector<uint32_t> path;
    path.add(3);
    after.setU32Array(routeKey(SYS_TO), path);
    proxy->send(after);
    EXPECT_EQ(writes, conn->writes.size());
    // Keys from an unproven exchange must not be handed to another proxy.
    EXPECT_FALSE(proxy->saveState().hasField(Proxy::STATE_SEND_KEY));

    // The second half turns the case round: the device is honest and the user's password is wrong,
    // this time in the other variant.
    Device wrongPassword(peer::LoginVariant::Chap);
    Reference<MemoryConnection> c(new MemoryConnection());
    Reference<Proxy> p(new Proxy(getLooper(), c));
    p->start(string("admin"), string("guess"), collector);
    challenge = wrongPassword.login.challenge(c->writes.back().bytes);
    p->onData(6, challenge.data(), challenge.size());
    // The device does not accept the answer and sends some proof anyway.
    EXPECT_FALSE(wrongPassword.login.checkAnswer(c->writes.back().bytes));
    // 42 bytes is the length of a genuine authenticator response, so the refusal comes from the
    // content and not from the size.
    Bytes fake(42, 'S');
    p->onData(6, fake.data(), fake.size());
    EXPECT_EQ(Proxy::FAILED, p->getState());
    EXPECT_EQ(std::make_pair(false, false), collector->events.back());
}

TEST_F(ProxyTest, LateChallengeIsReportedAndTheExchangeGoesOn)
{
    device.reset(new Device(peer::LoginVariant::Ec));
    proxy->start(string("admin"), string("secret"), collector);
    EXPECT_EQ(1, timers.count(Proxy::CHALLENGE_MS));
    // The wait runs out before any reply has come. The listener is told, but the exchange stays
    // open.
    ASSERT_TRUE(timers.fireOldest(Proxy::CHALLENGE_MS));
    ASSERT_EQ(1u, collector->events.size());
    EXPECT_EQ(std::make_pair(false, true), collector->events[0]);
    Bytes challenge = device->login.challenge(lastWrite());
    proxy->onData(6, challenge.data(), challenge.size());
    ASSERT_TRUE(device->login.checkAnswer(lastWrite()));
    Bytes proof = device->login.proof();
    proxy->onData(6, proof.data(), proof.size());
    EXPECT_EQ(Proxy::ESTABLISHED, proxy->getState());
    // The late success adds no event, so a listener that was told of the missing answer has to
    // learn of the login in another way.
    EXPECT_EQ(1u, collector->events.size());
}

TEST_F(ProxyTest, ChallengeInTimeStopsTheTimer)
{
    login();
    // An accepted challenge cancels the timer; left running, it would report a missing answer
    // during a working session.
    EXPECT_EQ(0, timers.count(Proxy::CHALLENGE_MS));
    EXPECT_TRUE(collector->events.empty());
}

TEST_F(ProxyTest, IdleSessionSendsNoopAndAnswerKeepsIt)
{
    login();
    nv::message m = numbered(1);
    handler->send(3, m);
    deviceReads();
    EXPECT_EQ(1, timers.count(Proxy::IDLE_MS));
    ASSERT_TRUE(timers.fireOldest(Proxy::IDLE_MS));
    std::vector<nv::message> got = deviceReads();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(static_cast<uint32_t>(CMD_NOOP), got[0].getU32(SYS_CMD | nv::FIELD_U32, 0));
    // The no-op goes to target 1 and asks for a reply, which is what makes silence afterwards
    // meaningful.
    EXPECT_EQ(std::vector<uint32_t>({1}), routeOf(got[0], SYS_TO));
    EXPECT_TRUE(got[0].getBool(SYS_REPLYEXP | nv::FIELD_BOOL, false));
    // The no-op itself restarted the idle wait.
    EXPECT_EQ(1, timers.count(Proxy::IDLE_MS));
    EXPECT_EQ(1, timers.count(Proxy::NO_ANSWER_MS));

    nv::message reply;
    // The message carries no request id that ties it to the no-op. A record from the device is
    // enough to show that it is alive and to end the wait.
    reply.setU32(7 | nv::FIELD_U32, 9);
    vector<uint32_t> to;
    to.add(0);
    to.add(handler->getID());
    reply.setU32Array(routeKey(SYS_TO), to);
    deliver(device->seal(reply));
    EXPECT_EQ(0, timers.count(Proxy::NO_ANSWER_MS));
    EXPECT_TRUE(conn->closeReasons.empty());
}

// Records sent within the idle wait push it back without a timer call per
// record (each is a system round trip): the keep-alive still goes exactly
// IDLE_MS after the last record, wherever in the wait that record went.
TEST_F(ProxyTest, RecordsWithinTheIdleWaitMoveTheKeepAliveWithoutNewTimers)
{
    login();
    nv::message m = numbered(1);
    handler->send(3, m);
    deviceReads();
    ASSERT_EQ(1, timers.count(Proxy::IDLE_MS));
    const uint32_t start = timers.clock;
    struct Case {
        // The last case is the latest moment within the wait, one millisecond before the timer is
        // due.
        uint32_t sendAt; // after the first record
    } cases[] = {{1}, {5000}, {Proxy::IDLE_MS - 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sendAt);
        // The timer host gives out a new handle for each timer, so an unchanged nextHandle proves
        // that none was started, not even one that replaced another.
        const unsigned int handlesBefore = timers.nextHandle;
        // Moving the clock by hand fires nothing; timers run only through fireOldest.
        timers.clock = start + k.sendAt;
        nv::message again = numbered(2);
        handler->send(3, again);
        ASSERT_EQ(1u, deviceReads().size());
        EXPECT_EQ(handlesBefore, timers.nextHandle) << "no timer started for a record";
    }
    // The wait fires at its first due time: too early, it waits for the rest.
    ASSERT_TRUE(timers.fireOldest(Proxy::IDLE_MS));
    EXPECT_TRUE(deviceReads().empty());
    ASSERT_EQ(1u, timers.timers.size());
    // The timer fires at start + IDLE_MS, but the last record went at start + IDLE_MS - 1. One
    // millisecond has passed since then, so IDLE_MS - 1 remain.
    EXPECT_EQ(Proxy::IDLE_MS - 1, timers.timers.begin()->second.ms);
    ASSERT_TRUE(timers.fireOldest(Proxy::IDLE_MS - 1));
    // The no-op leaves exactly IDLE_MS after the last record: its time, start + IDLE_MS - 1, plus
    // the full wait.
    EXPECT_EQ(start + Proxy::IDLE_MS - 1 + Proxy::IDLE_MS, timers.clock);
    std::vector<nv::message> got = deviceReads();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(static_cast<uint32_t>(CMD_NOOP), got[0].getU32(SYS_CMD | nv::FIELD_U32, 0));
    EXPECT_EQ(1, timers.count(Proxy::NO_ANSWER_MS));
}

TEST_F(ProxyTest, SilenceAfterNoopClosesTheSession)
{
    login();
    nv::message m = numbered(1);
    handler->send(3, m);
    ASSERT_TRUE(timers.fireOldest(Proxy::IDLE_MS));
    ASSERT_TRUE(timers.fireOldest(Proxy::NO_ANSWER_MS));
    EXPECT_EQ(std::vector<std::string>({"other end is not responding"}), conn->closeReasons);
    // Closing stops every timer, including the idle wait that the no-op itself had restarted.
    EXPECT_TRUE(timers.timers.empty());
}

TEST_F(ProxyTest, SavedStateContinuesTheSessionInANewProxy)
{
    login();
    proxy->setPeerId(9);
    nv::message state = proxy->saveState();
    EXPECT_EQ(9u, state.getU32(Proxy::STATE_PEER_ID, 0));
    // Each key field holds a whole record key block, 16 bytes for the cipher and 20 for the MAC,
    // so the new proxy can build its ciphers without the login's secret.
    EXPECT_EQ(36u, state.getRaw(Proxy::STATE_RECEIVE_KEY, nv::byte_vector()).size());
    EXPECT_EQ(36u, state.getRaw(Proxy::STATE_SEND_KEY, nv::byte_vector()).size());

    Reference<MemoryConnection> c(new MemoryConnection());
    Reference<Proxy> next(new Proxy(getLooper(), c));
    // The new proxy goes straight to ESTABLISHED without a login of its own.
    next->loadState(state);
    EXPECT_EQ(Proxy::ESTABLISHED, next->getState());
    EXPECT_EQ(9u, next->getPeerId());
    nv::message m = numbered(5);
    vector<uint32_t> to;
    to.add(3);
    m.setU32Array(routeKey(SYS_TO), to);
    next->send(m);
    ASSERT_EQ(1u, c->writes.size());
    // Fed to the reader by hand, because deviceReads() looks only at the fixture's own connection.
    // The device keeps its old cipher, which shows that the session really continues.
    device->reader.append(c->writes[0].bytes.data(), c->writes[0].bytes.size());
    nv::message got;
    ASSERT_EQ(RecordReader::MESSAGE, device->reader.next(*device->rx, got));
    EXPECT_EQ(5u, got.getU32(7 | nv::FIELD_U32, 0));
    EXPECT_EQ(std::vector<uint32_t>({2, 9, 3}), routeOf(got, SYS_TO));

    // Before the exchange there are no keys to hand over, and short keys
    // make no cipher.
    Reference<Proxy> fresh(new Proxy(getLooper(), c));
    nv::message empty = fresh->saveState();
    EXPECT_FALSE(empty.hasField(Proxy::STATE_RECEIVE_KEY));
    nv::message shortKeys;
    // Only the receive key is short, while the send key has its full 36 bytes. One bad key must be
    // enough to refuse both, or the proxy could send but not read.
    shortKeys.setRaw(Proxy::STATE_RECEIVE_KEY, nv::byte_vector(20, 1));
    shortKeys.setRaw(Proxy::STATE_SEND_KEY, nv::byte_vector(36, 1));
    fresh->loadState(shortKeys);
    EXPECT_EQ(Proxy::IDLE, fresh->getState());
    // 0xFFFFFFFF is what a proxy reports when no peer id was set.
    EXPECT_EQ(0xFFFFFFFFu, fresh->getPeerId());
}

TEST_F(ProxyTest, FailingRandomGeneratorFailsTheLoginClosed)
{
    // The source has to be replaced before start(), which draws the random scalar.
    proxy->setRandomSource(failingRandom);
    proxy->start(string("admin"), string("secret"), collector);
    EXPECT_TRUE(conn->writes.empty());
    EXPECT_EQ(Proxy::FAILED, proxy->getState());
    // With no scalar there is no first message to send. The proxy fails and closes once, and
    // leaves no timer waiting for a challenge that can't come.
    EXPECT_EQ(1u, conn->closeReasons.size());
    EXPECT_EQ(0, timers.count(Proxy::CHALLENGE_MS));
}

TEST_F(ProxyTest, MessageTooLongForARecordIsNotSent)
{
    login();
    // The three strings add up to 66000 characters, more than one record can take.
    nv::message big = numbered(1, 30000);
    big.setString(9 | nv::FIELD_STRING, string(std::string(30000, 'b').c_str()));
    big.setString(10 | nv::FIELD_STRING, string(std::string(6000, 'c').c_str()));
    size_t writes = conn->writes.size();
    handler->send(3, big);
    EXPECT_EQ(writes, conn->writes.size());
    // A shorter message follows to show that the refused one left session and cipher intact: the
    // device opens it as the next record.
    nv::message small = numbered(2, 100);
    handler->send(3, small);
    std::vector<nv::message> got = deviceReads();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(2u, got[0].getU32(7 | nv::FIELD_U32, 0));
}

TEST_F(ProxyTest, MessageWithoutRouteIsDropped)
{
    login();
    nv::message m = numbered(1);
    size_t writes = conn->writes.size();
    // The session is established, so the missing route is the only reason for the drop.
    // handler->send would have supplied a target, hence the direct call.
    proxy->send(m);
    EXPECT_EQ(writes, conn->writes.size());
}

TEST_F(ProxyTest, ExchangeWritesItsLogLines)
{
    // The capture must exist before login(), since the lines are written while the exchange runs.
    LogCapture log;
    login();
    std::string text = log.text();
    size_t first = text.find("sending first challenge\n");
    // 49 is the 33-byte public value with the 16-byte salt of the fixture's default variant.
    size_t challenge = text.find("recvd peer challenge 49\n");
    size_t response = text.find("recvd response\n");
    // These checks have to come before the comparisons: npos is the largest size_t, so a missing
    // last line would otherwise pass as being in order.
    ASSERT_NE(std::string::npos, first);
    ASSERT_NE(std::string::npos, challenge);
    ASSERT_NE(std::string::npos, response);
    EXPECT_LT(first, challenge);
    EXPECT_LT(challenge, response);

    log.clear();
    nv::message m = numbered(1);
    proxy->send(m);
    EXPECT_TRUE(log.contains("message to me - I don't whant to handle it\n"));
}

TEST_F(ProxyTest, BogusChallengeLogsItsLength)
{
    LogCapture log;
    device.reset(new Device(peer::LoginVariant::Ec));
    proxy->start(string("admin"), string("secret"), collector);
    const unsigned char reply[32] = {2};
    proxy->onData(6, reply, sizeof reply);
    // 32 bytes is one short of a public value. The length is logged although the reply is then
    // refused, so the log shows what arrived.
    EXPECT_TRUE(log.contains("recvd peer challenge 32\n"));
    EXPECT_EQ(std::vector<std::string>({"bogus challenge"}), conn->closeReasons);
}

} // namespace

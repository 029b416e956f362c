// The secure proxy over a real TCP connection to the device peer on
// 127.0.0.1, whose own secure side logs the user in, opens our records,
// answers the requests in them and seals its replies.
#include "tests/net_connection/connection_fixture.h"

#include "api/connection/connect_event.h"
#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "api/connection/proxy.h"
#include "api/connection/route.h"
#include "api/connection/routing_host.h"
#include "foundation/message_fields.h"
#include "kwt/timer/timer_manager.h"
#include "tests/secure_proxy/reply_log.h"
#include "tests/support/log_capture.h"
#include "tests/support/timer_routing_host.h"

namespace {

typedef std::vector<uint8_t> Bytes;

const uint32_t VALUE = 7 | nv::FIELD_U32;
const uint32_t TEXT = 8 | nv::FIELD_STRING;

class Hooks : public IHandlerHooks {
public:
    void onMessage(const nv::message& msg) override { messages.push_back(msg); }
    void onUnmatchedReply(uint32_t, const nv::message&) override {}
    std::vector<nv::message> messages;
};

class Outcomes : public EventListener {
public:
    void onEvent(IEvent* event) override
    {
        IConnectEvent* e = static_cast<IConnectEvent*>(event);
        got.push_back(std::make_pair(e->succeeded(), e->noAnswer()));
    }
    std::vector<std::pair<bool, bool>> got;
};

std::vector<uint32_t> routeOf(const nv::message& m, uint32_t field)
{
    vector<uint32_t> r = m.getU32Array(routeKey(field));
    return std::vector<uint32_t>(r.begin(), r.end());
}

class SecureSessionTest : public ConnectionTest {
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        previousHost = setRoutingHost(&timerHost);
        outcomes = new Outcomes();
    }
    void TearDown() override
    {
        // The proxy stops its timers through the host that started them.
        handler = nullptr;
        destroyLooper();
        proxy = nullptr;
        setRoutingHost(previousHost);
        ConnectionTest::TearDown();
    }

    // The peer's secure side in the variant, one user, and a connection to it.
    void open(const char* variant)
    {
        ASSERT_TRUE(peer.set("login", variant));
        ASSERT_EQ("ok", peer.command("user admin secret"));
        uint16_t port = peer.listen();
        ASSERT_NE(0, port);
        connectTo("127.0.0.1", port);
        ASSERT_TRUE(connected());
        proxy = new Proxy(getLooper(), connection);
        getLooper()->setProxy(proxy);
        hooks = new Hooks();
        handler = createHandler(hooks, IHandler::NO_HANDLER);
    }

    void login(const char* variant, const char* user = "admin")
    {
        open(variant);
        if (HasFatalFailure())
            return;
        proxy->start(string(user), string("secret"), outcomes);
        ASSERT_TRUE(established());
    }

    bool established()
    {
        return pumpUntil([&] { return proxy->getState() == Proxy::ESTABLISHED; }, 10000);
    }

    void request(uint32_t value, size_t padding = 0, uint32_t target = 3)
    {
        nv::message m;
        m.setU32(VALUE, value);
        if (padding)
            m.setString(TEXT, string(std::string(padding, 'q').c_str()));
        handler->requestCommand(0x10004, target, m, replies.forRequest(value), 20000);
    }

    bool repliesReach(size_t n)
    {
        return pumpUntil([&] { return replies.got.size() >= n; }, 10000);
    }

    bool closedWith(const char* reason)
    {
        if (!pumpUntil([&] { return events->events.size() >= 2; }, 15000))
            return false;
        EXPECT_EQ(0u, events->events.back().state);
        return events->events.back().text == reason;
    }

    // Pumps our side while the peer's secure side opens n messages.
    bool peerOpens(size_t n)
    {
        return pumpUntil([&] { return peer.messages().size() >= n; }, 10000);
    }

    // What the peer's secure side opened, in order.
    std::vector<nv::message> opened()
    {
        std::vector<nv::message> out;
        for (const Bytes& m2 : peer.messages()) {
            nv::message m;
            EXPECT_TRUE(m.unflatten(m2.data(), static_cast<uint32_t>(m2.size())));
            out.push_back(m);
        }
        return out;
    }

    // The frames that the client sent, as (length, channel byte) pairs.
    std::vector<std::pair<size_t, uint8_t>> clientFrames()
    {
        std::vector<std::pair<size_t, uint8_t>> out;
        Bytes all = peer.received();
        for (size_t at = 0; at + 2 <= all.size() && at + 2 + all[at] <= all.size(); at += 2 + all[at])
            out.push_back(std::make_pair(size_t(all[at]), all[at + 1]));
        return out;
    }

    // A message for our handler, as the device would route it.
    std::string toHandler(uint32_t value)
    {
        nv::message m;
        vector<uint32_t> to;
        to.add(0);
        to.add(handler->getID());
        m.setU32Array(routeKey(SYS_TO), to);
        m.setU32(VALUE, value);
        vector<unsigned char> m2 = m.flatten();
        return peerHex(Bytes(m2.begin(), m2.end()));
    }

    TimerRoutingHost timerHost;
    IRoutingHost* previousHost = nullptr;
    Reference<Outcomes> outcomes;
    ReplyLog replies;
    Reference<Proxy> proxy;
    Reference<Hooks> hooks;
    Reference<IHandler> handler;
};

struct Variant {
    const char* name;
    size_t challengeLength;
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

class SecureSessionVariants : public SecureSessionTest, public ::testing::WithParamInterface<Variant> {};

TEST_P(SecureSessionVariants, RequestsQueuedDuringTheLoginAreAnsweredAfterItInOrder)
{
    LogCapture log;
    open(GetParam().name);
    ASSERT_FALSE(HasFatalFailure());
    request(1);
    proxy->start(string("admin"), string("secret"), outcomes);
    request(2);
    ASSERT_TRUE(established());
    ASSERT_TRUE(repliesReach(2));
    EXPECT_EQ(1u, replies.tags[0]);
    EXPECT_EQ(2u, replies.tags[1]);

    // A request after the login is sealed, opened by the device and answered.
    request(3);
    ASSERT_TRUE(repliesReach(3));
    EXPECT_EQ(3u, replies.tags[2]);
    EXPECT_EQ(1u, replies.got[2].getU32(SYS_STATUS | nv::FIELD_U32, 0));
    std::vector<nv::message> seen = opened();
    ASSERT_EQ(3u, seen.size());
    for (uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(k + 1, seen[k].getU32(VALUE, 0));
        EXPECT_EQ(std::vector<uint32_t>({3}), routeOf(seen[k], SYS_TO));
    }
    EXPECT_TRUE(outcomes->got.empty());
    EXPECT_TRUE(log.contains("sending first challenge\n"));
    EXPECT_TRUE(log.contains(("recvd peer challenge " + std::to_string(GetParam().challengeLength) + "\n").c_str()));
    EXPECT_TRUE(log.contains("recvd response\n"));
}

TEST_P(SecureSessionVariants, NameWithPlusSignTravelsWholeAndLogsInAsItsBase)
{
    // The device knows only "admin": the digest and the challenge hash must
    // use the name before the plus sign.
    login(GetParam().name, "admin+ct");
    ASSERT_FALSE(HasFatalFailure());
    Bytes all = peer.received();
    std::string head = "admin+ct";
    head.push_back('\0');
    ASSERT_GT(all.size(), 2 + head.size());
    EXPECT_EQ(6, all[1]);
    EXPECT_EQ(head, std::string(all.begin() + 2, all.begin() + 2 + head.size()));
    request(5);
    ASSERT_TRUE(repliesReach(1));
}

TEST_P(SecureSessionVariants, LongRecordsAndRecordsSharingASegment)
{
    login(GetParam().name);
    ASSERT_FALSE(HasFatalFailure());
    size_t framesBefore = clientFrames().size();
    // 600 bytes: one record, cut into frames, opened once by the device.
    request(1, 600);
    ASSERT_TRUE(repliesReach(1));
    std::vector<nv::message> seen = opened();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(600u, seen[0].getString(TEXT, string()).length());
    std::vector<std::pair<size_t, uint8_t>> frames = clientFrames();
    ASSERT_GE(frames.size(), framesBefore + 3);
    EXPECT_EQ(std::make_pair(size_t(255), uint8_t(6)), frames[framesBefore]);
    for (size_t k = framesBefore + 1; k < frames.size(); ++k)
        EXPECT_EQ(0xFF, frames[k].second) << k;

    // Two device records in one segment both reach the handler, in order.
    ASSERT_EQ("ok", peer.command("seal " + toHandler(10) + " " + toHandler(11)));
    ASSERT_TRUE(pumpUntil([&] { return hooks->messages.size() >= 2; }, 10000));
    EXPECT_EQ(10u, hooks->messages[0].getU32(VALUE, 0));
    EXPECT_EQ(11u, hooks->messages[1].getU32(VALUE, 0));

    // A changed byte in a record ends the session before it reaches anyone.
    ASSERT_TRUE(peer.set("flip", "1"));
    ASSERT_EQ("ok", peer.command("seal " + toHandler(12)));
    EXPECT_TRUE(closedWith("decryption failed"));
    pumpFor(100);
    EXPECT_EQ(2u, hooks->messages.size());
}

TEST_P(SecureSessionVariants, SilenceAfterTheAnswerIsReportedOnceTheBoundHasPassed)
{
    // A device that falls silent after the client's answer: the login hears
    // the no-answer report once the bound has passed, and decides; the
    // connection stays open.
    ASSERT_TRUE(peer.set("noproof", "1"));
    open(GetParam().name);
    ASSERT_FALSE(HasFatalFailure());
    proxy->setIntervals(Proxy::CHALLENGE_MS, Proxy::IDLE_MS, 1500);
    DWORD started = GetTickCount();
    proxy->start(string("admin"), string("secret"), outcomes);
    ASSERT_TRUE(pumpUntil([&] { return !outcomes->got.empty(); }, 8000));
    EXPECT_EQ(std::make_pair(false, true), outcomes->got[0]);
    EXPECT_GE(GetTickCount() - started, 1400u);
    EXPECT_EQ(Proxy::RESPONSE_SENT, proxy->getState());
    EXPECT_TRUE(connection->isOpen());
    pumpFor(300);
    EXPECT_EQ(1u, outcomes->got.size());
    EXPECT_EQ(1u, events->events.size()) << "no close";
}

TEST_P(SecureSessionVariants, SlowProofInsideTheBoundStillLogsIn)
{
    // A proof 700 ms late against a bound of 2 s.
    ASSERT_TRUE(peer.set("prooflate", "700"));
    open(GetParam().name);
    ASSERT_FALSE(HasFatalFailure());
    proxy->setIntervals(Proxy::CHALLENGE_MS, Proxy::IDLE_MS, 2000);
    DWORD started = GetTickCount();
    proxy->start(string("admin"), string("secret"), outcomes);
    ASSERT_TRUE(established());
    EXPECT_GE(GetTickCount() - started, 650u);
    EXPECT_TRUE(outcomes->got.empty());
    request(1);
    ASSERT_TRUE(repliesReach(1));
    // The bound's timer went with the proof: nothing is reported after it.
    pumpFor(2300);
    EXPECT_TRUE(outcomes->got.empty());
}

TEST_P(SecureSessionVariants, CloseAfterTheAnswerEndsTheLoginAtOnce)
{
    ASSERT_TRUE(peer.set("closeafteranswer", "1"));
    open(GetParam().name);
    ASSERT_FALSE(HasFatalFailure());
    DWORD started = GetTickCount();
    proxy->start(string("admin"), string("secret"), outcomes);
    ASSERT_TRUE(pumpUntil([&] { return !outcomes->got.empty(); }, 8000));
    // The same report as a device that never answered, with the connection
    // already gone: the login tells the user that the device refused.
    EXPECT_EQ(std::make_pair(false, true), outcomes->got[0]);
    EXPECT_FALSE(connection->isOpen());
    EXPECT_LT(GetTickCount() - started, static_cast<DWORD>(Proxy::NO_ANSWER_MS));
    pumpFor(300);
    EXPECT_EQ(1u, outcomes->got.size());
}

TEST_P(SecureSessionVariants, DeviceValueWithAParityByteOtherThanZeroOrOneLogsIn)
{
    ASSERT_TRUE(peer.set("paritybyte", "2"));
    login(GetParam().name);
    ASSERT_FALSE(HasFatalFailure());
    request(1);
    ASSERT_TRUE(repliesReach(1));
}

INSTANTIATE_TEST_SUITE_P(BothLogins, SecureSessionVariants, ::testing::Values(Variant{"ec", 49}, Variant{"chap", 33}),
                         [](const ::testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

struct Misbehaviour {
    const char* variant;
    const char* sw; // the peer's switch, or null
    const char* password;
    const char* reason; // the close's reason, or null for a failed login
    const char* logLine;
};

void PrintTo(const Misbehaviour& m, std::ostream* os)
{
    *os << m.variant << " " << (m.sw ? m.sw : "-") << " " << m.password;
}

class SecureSessionFailures : public SecureSessionTest, public ::testing::WithParamInterface<Misbehaviour> {};

TEST_P(SecureSessionFailures, EndAsTheLoginMustLearn)
{
    const Misbehaviour& c = GetParam();
    LogCapture log;
    if (c.sw) {
        ASSERT_TRUE(peer.set(c.sw, "1"));
    }
    open(c.variant);
    ASSERT_FALSE(HasFatalFailure());
    proxy->start(string("admin"), string(c.password), outcomes);
    if (c.reason) {
        EXPECT_TRUE(closedWith(c.reason));
        // The close ends the exchange: the login hears of it at once.
        ASSERT_TRUE(pumpUntil([&] { return !outcomes->got.empty(); }, 2000));
        EXPECT_EQ(std::make_pair(false, true), outcomes->got[0]);
        pumpFor(100);
        EXPECT_EQ(1u, outcomes->got.size());
    } else {
        // A refused answer or a proof that does not hold: the login decides,
        // the connection stays open.
        ASSERT_TRUE(pumpUntil([&] { return !outcomes->got.empty(); }, 10000));
        EXPECT_EQ(std::make_pair(false, false), outcomes->got[0]);
        EXPECT_EQ(Proxy::FAILED, proxy->getState());
        // Nothing more goes to a device that did not prove itself.
        size_t sent = peer.received().size();
        request(9);
        pumpFor(100);
        EXPECT_EQ(sent, peer.received().size());
        EXPECT_EQ(1u, events->events.size());
    }
    EXPECT_TRUE(log.contains(c.logLine));
}

INSTANTIATE_TEST_SUITE_P(
    Peer, SecureSessionFailures,
    ::testing::Values(Misbehaviour{"ec", nullptr, "wrong", nullptr, "recvd response\n"},
                      Misbehaviour{"chap", nullptr, "wrong", nullptr, "recvd response\n"},
                      Misbehaviour{"ec", "wrongproof", "secret", nullptr, "recvd response\n"},
                      Misbehaviour{"chap", "wrongproof", "secret", nullptr, "recvd response\n"},
                      Misbehaviour{"ec", "shortreply", "secret", "bogus challenge", "recvd peer challenge 32\n"},
                      Misbehaviour{"ec", "invalidpoint", "secret", "bogus challenge", "recvd peer challenge 49\n"},
                      Misbehaviour{"ec", "smallorder", "secret", "bogus challenge", "recvd peer challenge 49\n"},
                      Misbehaviour{"chap", "invalidpoint", "secret", "bogus challenge", "recvd peer challenge 33\n"},
                      Misbehaviour{"chap", "smallorder", "secret", "bogus challenge", "recvd peer challenge 33\n"}));

TEST_F(SecureSessionTest, DataWhileIdleIsGarbage)
{
    open("ec");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(peer.send(6, pattern(20, 3)));
    EXPECT_TRUE(closedWith("received garbage"));
}

TEST_F(SecureSessionTest, LateChallengeIsReportedAndTheLoginStillCompletes)
{
    // The program's own 3 s wait against a device 4 s late.
    ASSERT_TRUE(peer.set("late", "4000"));
    open("chap");
    ASSERT_FALSE(HasFatalFailure());
    DWORD started = GetTickCount();
    proxy->start(string("admin"), string("secret"), outcomes);
    ASSERT_TRUE(pumpUntil([&] { return !outcomes->got.empty(); }, 6000));
    EXPECT_EQ(std::make_pair(false, true), outcomes->got[0]);
    EXPECT_GE(GetTickCount() - started, 2900u);
    EXPECT_EQ(Proxy::CHALLENGE_SENT, proxy->getState());
    ASSERT_TRUE(established());
    EXPECT_EQ(1u, outcomes->got.size());
    request(1);
    ASSERT_TRUE(repliesReach(1));
}

TEST_F(SecureSessionTest, IdleSessionSendsNoopAndClosesWhenTheDeviceFallsSilent)
{
    open("ec");
    ASSERT_FALSE(HasFatalFailure());
    proxy->setIntervals(Proxy::CHALLENGE_MS, 400, 600);
    proxy->start(string("admin"), string("secret"), outcomes);
    ASSERT_TRUE(established());
    request(1);
    ASSERT_TRUE(repliesReach(1));
    // An answered no-op keeps the session.
    ASSERT_TRUE(peerOpens(2));
    nv::message noop = opened()[1];
    EXPECT_EQ(static_cast<uint32_t>(CMD_NOOP), noop.getU32(SYS_CMD | nv::FIELD_U32, 0));
    EXPECT_EQ(std::vector<uint32_t>({1}), routeOf(noop, SYS_TO));
    // Three no-ops span more than the wait for an answer: the answers count.
    ASSERT_TRUE(peerOpens(4));
    EXPECT_EQ(1u, events->events.size());

    ASSERT_TRUE(peer.set("silent", "1"));
    DWORD quiet = GetTickCount();
    EXPECT_TRUE(closedWith("other end is not responding"));
    // Not before a no-op has waited its full time.
    EXPECT_GE(events->events.back().at - quiet, 550u);
}

TEST_F(SecureSessionTest, PeerRouteAndHandOverToANewProxy)
{
    login("ec");
    ASSERT_FALSE(HasFatalFailure());
    proxy->setPeerId(7);
    request(1);
    ASSERT_TRUE(repliesReach(1));
    ASSERT_EQ(1u, opened().size());
    EXPECT_EQ(std::vector<uint32_t>({2, 7, 3}), routeOf(opened()[0], SYS_TO));

    // A new proxy from the saved state continues the same session.
    nv::message state = proxy->saveState();
    Reference<Proxy> next = new Proxy(getLooper(), connection);
    next->loadState(state);
    EXPECT_EQ(Proxy::ESTABLISHED, next->getState());
    EXPECT_EQ(7u, next->getPeerId());
    getLooper()->setProxy(next);
    proxy = next;
    request(2);
    ASSERT_TRUE(repliesReach(2));
    EXPECT_EQ(2u, replies.tags[1]);
    std::vector<nv::message> seen = opened();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(2u, seen[1].getU32(VALUE, 0));
    EXPECT_EQ(std::vector<uint32_t>({2, 7, 3}), routeOf(seen[1], SYS_TO));
}

} // namespace

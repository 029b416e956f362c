// The secure proxy over a real TCP connection to the device peer on
// 127.0.0.1. The peer relays bytes: the device's side of the exchange and of
// the records runs here, on what the peer received and sends back.
#include "tests/net_connection/connection_fixture.h"

#include "api/connection/connect_event.h"
#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/proxy.h"
#include "api/connection/route.h"
#include "api/connection/routing_host.h"
#include "kwt/timer/timer_manager.h"
#include "tests/peer/peer_login.h"

namespace {

typedef std::vector<uint8_t> Bytes;

class Hooks : public IHandlerHooks {
public:
    void onMessage(const nv::message& msg) override { messages.push_back(msg); }
    void onUnmatchedReply(uint32_t, const nv::message&) override {}
    std::vector<nv::message> messages;
};

// The toolkit's timers, and a connection that is always there for handlers.
class TimerHost : public IRoutingHost {
public:
    unsigned int addTimer(unsigned int ms, EventListener* l, void* cookie, bool repeat) override
    {
        return ::addTimer(ms, l, cookie, repeat);
    }
    void removeTimerByID(unsigned int handle) override { ::removeTimerByID(handle); }
    void removeTimer(EventListener* l, void* cookie) override { ::removeTimer(l, cookie); }
    void* timerCookie(IEvent*) override { return nullptr; }
    bool hasConnection() override { return true; }
    void closeConnection() override {}
    IProxy* createProxy(ILooper*) override { return nullptr; }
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
        setRoutingHost(previousHost);
        handler = nullptr;
        destroyLooper();
        proxy = nullptr;
        ConnectionTest::TearDown();
    }

    // The channel-6 payloads that the client sent, continuations joined.
    std::vector<Bytes> clientMessages()
    {
        std::vector<Bytes> out;
        Bytes all = peer.received();
        size_t at = 0;
        while (at + 2 <= all.size()) {
            size_t n = all[at];
            uint8_t channel = all[at + 1];
            if (at + 2 + n > all.size())
                break;
            if (channel == 0xFF && !out.empty())
                out.back().insert(out.back().end(), all.begin() + at + 2, all.begin() + at + 2 + n);
            else if (channel == 6)
                out.push_back(Bytes(all.begin() + at + 2, all.begin() + at + 2 + n));
            at += 2 + n;
        }
        return out;
    }

    bool waitClientMessages(size_t n)
    {
        return pumpUntil([&] { return clientMessages().size() >= n; }, 10000);
    }

    void open(peer::LoginVariant variant)
    {
        uint16_t port = peer.listen();
        ASSERT_NE(0, port);
        // The peer's own message channel moves aside: channel 6 is relayed.
        ASSERT_TRUE(peer.set("channel", "9"));
        connectTo("127.0.0.1", port);
        ASSERT_TRUE(connected());
        proxy = new Proxy(getLooper(), connection);
        getLooper()->setProxy(proxy);
        hooks = new Hooks();
        handler = createHandler(hooks, IHandler::NO_HANDLER);
        std::vector<peer::LoginUser> users = {peer::makeLoginUser("admin", "secret", pattern(16, 4))};
        device.reset(new peer::DeviceLogin(users, variant));
    }

    void loginWith(peer::LoginVariant variant)
    {
        open(variant);
        if (HasFatalFailure())
            return;
        proxy->start(string("admin"), string("secret"), outcomes);
        ASSERT_TRUE(waitClientMessages(1));
        Bytes challenge = device->challenge(clientMessages()[0]);
        ASSERT_TRUE(peer.send(6, challenge));
        ASSERT_TRUE(waitClientMessages(2));
        ASSERT_TRUE(device->checkAnswer(clientMessages()[1]));
        ASSERT_TRUE(peer.send(6, device->proof()));
        ASSERT_TRUE(pumpUntil([&] { return proxy->getState() == Proxy::ESTABLISHED; }, 10000));
        tx.reset(device->createSendCipher());
        rx.reset(device->createReceiveCipher());
    }

    nv::message toHandler(uint32_t id, size_t padding)
    {
        nv::message m;
        vector<uint32_t> to;
        to.add(0);
        to.add(handler->getID());
        m.setU32Array(routeKey(SYS_TO), to);
        m.setU32(7 | nv::FIELD_U32, id);
        m.setString(8 | nv::FIELD_STRING, string(std::string(padding, 'r').c_str()));
        return m;
    }

    Bytes seal(const nv::message& m)
    {
        unsigned char iv[RECORD_IV_LENGTH] = {7, 7, 7};
        vector<unsigned char> out;
        EXPECT_TRUE(sealMessage(*tx, iv, m, out));
        return Bytes(out.begin(), out.end());
    }

    TimerHost timerHost;
    IRoutingHost* previousHost = nullptr;
    Reference<Outcomes> outcomes;
    Reference<Proxy> proxy;
    Reference<Hooks> hooks;
    Reference<IHandler> handler;
    std::unique_ptr<peer::DeviceLogin> device;
    std::unique_ptr<CbcHmacCipher> tx, rx;
};

class SecureSessionVariants : public SecureSessionTest,
                              public ::testing::WithParamInterface<peer::LoginVariant> {};

TEST_P(SecureSessionVariants, LoginCarriesSealedRecordsBothWays)
{
    {
        loginWith(GetParam());
        if (HasFatalFailure())
            return;
        // A 600-byte request goes out as one record cut into frames.
        nv::message m;
        vector<uint32_t> to;
        to.add(3);
        m.setU32Array(routeKey(SYS_TO), to);
        m.setString(8 | nv::FIELD_STRING, string(std::string(600, 'q').c_str()));
        proxy->send(m);
        ASSERT_TRUE(waitClientMessages(3));
        Bytes rec = clientMessages()[2];
        EXPECT_GT(rec.size(), 600u);
        RecordReader reader;
        reader.append(rec.data(), rec.size());
        nv::message got;
        ASSERT_EQ(RecordReader::MESSAGE, reader.next(*rx, got));
        EXPECT_EQ(600u, got.getString(8 | nv::FIELD_STRING, string()).length());

        // Two records of the device in one send both reach the handler.
        Bytes both = seal(toHandler(1, 600));
        Bytes second = seal(toHandler(2, 10));
        ASSERT_TRUE(peer.send(6, both));
        ASSERT_TRUE(peer.send(6, second));
        ASSERT_TRUE(pumpUntil([&] { return hooks->messages.size() >= 2; }, 10000));
        EXPECT_EQ(1u, hooks->messages[0].getU32(7 | nv::FIELD_U32, 0));
        EXPECT_EQ(2u, hooks->messages[1].getU32(7 | nv::FIELD_U32, 0));

        // A flipped byte ends the session with its reason.
        Bytes bad = seal(toHandler(3, 5));
        bad[RECORD_HEAD_LENGTH + 1] ^= 0x10;
        ASSERT_TRUE(peer.send(6, bad));
        ASSERT_TRUE(pumpUntil([&] { return events->events.size() >= 2; }, 10000));
        EXPECT_EQ(0u, events->events.back().state);
        EXPECT_EQ("decryption failed", events->events.back().text);
        EXPECT_EQ(2u, hooks->messages.size());
    }
}

INSTANTIATE_TEST_SUITE_P(BothLogins, SecureSessionVariants,
                         ::testing::Values(peer::LoginVariant::Ec, peer::LoginVariant::Chap));

TEST_F(SecureSessionTest, IdleSessionSendsNoopThenClosesOnSilence)
{
    open(peer::LoginVariant::Ec);
    ASSERT_FALSE(HasFatalFailure());
    proxy->setIntervals(Proxy::CHALLENGE_MS, 400, 600);
    proxy->start(string("admin"), string("secret"), outcomes);
    ASSERT_TRUE(waitClientMessages(1));
    ASSERT_TRUE(peer.send(6, device->challenge(clientMessages()[0])));
    ASSERT_TRUE(waitClientMessages(2));
    ASSERT_TRUE(device->checkAnswer(clientMessages()[1]));
    ASSERT_TRUE(peer.send(6, device->proof()));
    ASSERT_TRUE(pumpUntil([&] { return proxy->getState() == Proxy::ESTABLISHED; }, 10000));
    rx.reset(device->createReceiveCipher());
    nv::message m;
    vector<uint32_t> to;
    to.add(3);
    m.setU32Array(routeKey(SYS_TO), to);
    proxy->send(m);
    // The no-op follows the request after the idle wait.
    ASSERT_TRUE(waitClientMessages(4));
    RecordReader reader;
    Bytes noop = clientMessages()[3];
    reader.append(noop.data(), noop.size());
    nv::message got;
    ASSERT_EQ(RecordReader::MESSAGE, reader.next(*rx, got));
    EXPECT_EQ(static_cast<uint32_t>(CMD_NOOP), got.getU32(SYS_CMD | nv::FIELD_U32, 0));
    vector<uint32_t> route = got.getU32Array(routeKey(SYS_TO));
    ASSERT_EQ(1u, route.size());
    EXPECT_EQ(1u, route[0]);
    ASSERT_TRUE(pumpUntil([&] { return events->events.size() >= 2; }, 10000));
    EXPECT_EQ("other end is not responding", events->events.back().text);
}

TEST_F(SecureSessionTest, LateChallengeIsReportedAndTheLoginStillCompletes)
{
    open(peer::LoginVariant::Chap);
    ASSERT_FALSE(HasFatalFailure());
    proxy->setIntervals(300, Proxy::IDLE_MS, Proxy::NO_ANSWER_MS);
    proxy->start(string("admin"), string("secret"), outcomes);
    ASSERT_TRUE(waitClientMessages(1));
    ASSERT_TRUE(pumpUntil([&] { return !outcomes->got.empty(); }, 5000));
    EXPECT_EQ(std::make_pair(false, true), outcomes->got[0]);
    ASSERT_TRUE(peer.send(6, device->challenge(clientMessages()[0])));
    ASSERT_TRUE(waitClientMessages(2));
    ASSERT_TRUE(device->checkAnswer(clientMessages()[1]));
    ASSERT_TRUE(peer.send(6, device->proof()));
    ASSERT_TRUE(pumpUntil([&] { return proxy->getState() == Proxy::ESTABLISHED; }, 10000));
    EXPECT_EQ(1u, outcomes->got.size());
}

TEST_F(SecureSessionTest, DataBeforeTheLoginIsGarbage)
{
    open(peer::LoginVariant::Ec);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(peer.send(6, pattern(20, 3)));
    ASSERT_TRUE(pumpUntil([&] { return events->events.size() >= 2; }, 10000));
    EXPECT_EQ("received garbage", events->events.back().text);
}

TEST_F(SecureSessionTest, ShortChallengeIsBogus)
{
    open(peer::LoginVariant::Ec);
    ASSERT_FALSE(HasFatalFailure());
    proxy->start(string("admin"), string("secret"), outcomes);
    ASSERT_TRUE(waitClientMessages(1));
    ASSERT_TRUE(peer.send(6, pattern(32, 1)));
    ASSERT_TRUE(pumpUntil([&] { return events->events.size() >= 2; }, 10000));
    EXPECT_EQ("bogus challenge", events->events.back().text);
}

TEST_F(SecureSessionTest, WrongPasswordIsReportedToTheLogin)
{
    open(peer::LoginVariant::Ec);
    ASSERT_FALSE(HasFatalFailure());
    proxy->start(string("admin"), string("wrong"), outcomes);
    ASSERT_TRUE(waitClientMessages(1));
    ASSERT_TRUE(peer.send(6, device->challenge(clientMessages()[0])));
    ASSERT_TRUE(waitClientMessages(2));
    EXPECT_FALSE(device->checkAnswer(clientMessages()[1]));
    // A device sends no proof then; any bytes in its place fail the check.
    ASSERT_TRUE(peer.send(6, pattern(32, 2)));
    ASSERT_TRUE(pumpUntil([&] { return !outcomes->got.empty(); }, 10000));
    EXPECT_EQ(std::make_pair(false, false), outcomes->got[0]);
    EXPECT_EQ(Proxy::FAILED, proxy->getState());
    EXPECT_EQ(1u, events->events.size());
}

} // namespace

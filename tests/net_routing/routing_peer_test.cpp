// Requests, replies, time-outs and notifications between handlers and the
// device peer over a real connection on 127.0.0.1.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "api/connection/client_identity.h"
#include "api/connection/connection_event.h"
#include "api/connection/iconnection.h"
#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/route.h"
#include "api/connection/routing_host.h"
#include "api/connection/system_routing_host.h"
#include "tests/net_connection/connection_fixture.h"
#include "tests/support/routing_test.h"
#include "tests/peer/peer_client.h"
#include "tests/support/plain_proxy.h"
#include "tests/support/log_capture.h"

namespace {

std::vector<uint8_t> bytesOf(const nv::message& m)
{
    nv::byte_vector b = m.flatten();
    return std::vector<uint8_t>(b.begin(), b.end());
}

// The program's host, with messages in the peer's plain form instead of the
// secure session.
class PlainRoutingHost : public SystemRoutingHost {
public:
    // Returns nullptr while there is no connection, so the looper has to manage without a proxy.
    // RequestWithoutConnectionIsStillAnswered relies on this.
    IProxy* createProxy(ILooper* looper) override
    {
        IConnection* c = getConnection();
        return c ? createPlainProxy(looper, c) : nullptr;
    }
};

// Each test gets its own peer, connection and looper. Replies, time-outs and connection events
// arrive while pumpUntil() runs, so a test has to pump before it looks for them.
class PeerRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host is set before anything is created, so that the proxy made later comes from it
        // and speaks the peer's plain form.
        setRoutingHost(&host);
        ASSERT_TRUE(peer.open()) << peer.error;
        uint16_t port = peer.listen();
        ASSERT_NE(0, port);
        states = new EventRecorder();
        IConnection* c = createConnection(false);
        ASSERT_NE(nullptr, c);
        c->addListener(states);
        c->connect(string("127.0.0.1"), port);
        ASSERT_TRUE(pumpUntil([&] { return !states->events.empty(); }, 10000));
        ASSERT_EQ(1u, states->events[0].state);
        // Connected here does not mean accepted there: the peer may read a
        // control verb before its accept, and a verb that needs the link
        // would find none.
        ASSERT_EQ(1u, peer.wait("links", 1, 10000));
    }
    // The handler and the looper go first, while the connection still exists. The recorder is
    // removed before the close so that it does not hear of it, and the host is unset last because
    // the earlier steps may still use it. A test may have released the connection already, hence
    // the check.
    void TearDown() override
    {
        handler = nullptr;
        destroyLooper();
        if (IConnection* c = getConnection()) {
            c->removeListener(states);
            c->close(false, string());
        }
        releaseConnection();
        setRoutingHost(nullptr);
    }
    IHandler* make(IHandlerHooks* hooks)
    {
        handler = createHandler(hooks, NO_HANDLER);
        return handler;
    }
    // A message to this client's handler h, as the device sends it.
    nv::message toHandler(uint32_t h, uint32_t command)
    {
        nv::message m;
        m.setU32Array(routeKey(SYS_TO), vector<uint32_t>(2, 0u));
        m.mutableU32Array(routeKey(SYS_TO))[1] = h;
        m.setU32(SYS_CMD | nv::FIELD_U32, command);
        return m;
    }

    PlainRoutingHost host;
    PeerClient peer;
    Reference<EventRecorder> states;
    Reference<IHandler> handler;
};

TEST_F(PeerRoutingTest, RequestGetsItsReplyAndCarriesRouteAndIdentity)
{
    IHandler* h = make(nullptr);
    Reference<MessageCollector> replies(new MessageCollector());
    // NO_HANDLER ends the path and is not sent, so the peer sees {7, 3}.
    const uint32_t path[] = {7, 3, NO_HANDLER};
    nv::message m;
    h->requestCommand(CMD_GETALL, path, m, replies, 5000);
    ASSERT_TRUE(pumpUntil([&] { return !replies->got.empty(); }, 5000));
    EXPECT_FALSE(isError(replies->got[0], nullptr, nullptr));
    // The reply carries the id of the request it answers; this is the handler's first request, so
    // the id is 1.
    EXPECT_EQ(1u, replies->got[0].getU32(SYS_REQID | nv::FIELD_U32, 0));
    EXPECT_EQ(2u, replies->got[0].getU32(SYS_TYPE | nv::FIELD_U32, 0));

    ASSERT_EQ(1u, peer.wait("messages", 1, 3000));
    std::vector<uint8_t> sent = peer.messages().at(0);
    nv::message out(sent.data(), sent.size());
    EXPECT_EQ(ids({7, 3}), route(out, SYS_TO));
    // The sender route is 0 followed by the handler's id, which is the form a reply needs as its
    // own route to come back to this handler.
    EXPECT_EQ(ids({0, h->getID()}), route(out, SYS_FROM));
    vector<string> versions = out.getStringArray(0xa0ff001c);
    ASSERT_EQ(1u, versions.size());
    EXPECT_STREQ("zorvel-3.41", versions[0].c_str());
}

// The peer answers after 800 ms but the request waits just 200 ms. The listener gets an error
// reply first. The real reply then finds no pending request and goes to the unmatched hook, so the
// listener hears exactly once.
TEST_F(PeerRoutingTest, TimeOutAnswersAndTheLateReplyIsUnmatched)
{
    RecordingHooks hooks;
    IHandler* h = make(&hooks);
    ASSERT_TRUE(peer.set("delay", "800"));
    Reference<MessageCollector> replies(new MessageCollector());
    nv::message m;
    h->requestCommand(CMD_GETALL, 4, m, replies, 200);
    ASSERT_TRUE(pumpUntil([&] { return !replies->got.empty(); }, 5000));
    uint32_t code = 0;
    EXPECT_TRUE(isError(replies->got[0], &code, nullptr));
    EXPECT_EQ(0xfe000du, code);
    ASSERT_TRUE(pumpUntil([&] { return !hooks.unmatched.empty(); }, 5000));
    EXPECT_EQ(std::vector<uint32_t>{1u}, hooks.unmatched);
    EXPECT_EQ(1u, replies->got.size());
}

// Request 1 is muted and request 2 is not. The reply to 2 has to come within the 300 ms that 1
// waits, so it is the first in the list and the time-out the second. The longer limit on request 2
// keeps it from timing out as well.
TEST_F(PeerRoutingTest, MutedRequestTimesOutAndOthersStillAnswer)
{
    IHandler* h = make(nullptr);
    ASSERT_EQ("ok", peer.command("mute " + std::to_string(CMD_GETALL)));
    Reference<MessageCollector> replies(new MessageCollector());
    nv::message a, b;
    h->requestCommand(CMD_GETALL, 4, a, replies, 300);
    h->requestCommand(CMD_GETOBJ, 4, b, replies, 3000);
    ASSERT_TRUE(pumpUntil([&] { return replies->got.size() == 2; }, 5000));
    EXPECT_EQ(2u, replies->got[0].getU32(SYS_REQID | nv::FIELD_U32, 0));
    EXPECT_TRUE(isError(replies->got[1], nullptr, nullptr));
}

TEST_F(PeerRoutingTest, SubscriptionHearsNotificationsAndCancelForgets)
{
    RecordingHooks hooks;
    IHandler* h = make(&hooks);
    Reference<MessageCollector> notes(new MessageCollector());
    const uint32_t path[] = {2, NO_HANDLER};
    nv::message s;
    ASSERT_TRUE(h->subscribe(notes, path, s));
    ASSERT_EQ(1u, peer.wait("messages", 1, 3000));
    nv::message sub(peer.messages().at(0).data(), peer.messages().at(0).size());
    EXPECT_EQ(uint32_t(CMD_SUBSCRIBE), sub.getU32(SYS_CMD | nv::FIELD_U32, 0));

    // A notification goes both to the subscribed listener and to the handler's message hook.
    ASSERT_TRUE(peer.sendPlain(bytesOf(toHandler(h->getID(), CMD_NOTIFY))));
    ASSERT_TRUE(pumpUntil([&] { return !notes->got.empty(); }, 5000));
    EXPECT_EQ(1u, hooks.messages.size());

    // A cancelled request's reply is no longer its listener's.
    Reference<MessageCollector> replies(new MessageCollector());
    nv::message r;
    h->requestCommand(CMD_GETOBJ, 4, r, replies, 0);
    // The loop has not run since the request was sent, so the reply cannot have been handed over
    // before the cancel. When it does arrive it is treated as unmatched.
    h->cancel(replies);
    ASSERT_TRUE(pumpUntil([&] { return !hooks.unmatched.empty(); }, 5000));
    EXPECT_TRUE(replies->got.empty());
}

TEST_F(PeerRoutingTest, BadRoutesAndUnreadableMessagesAreLoggedAndDropped)
{
    RecordingHooks hooks;
    IHandler* h = make(&hooks);
    getLooper()->getProxy(); // the login makes it before anything arrives
    LogCapture log;
    nv::message back;
    // The route {3, 3} does not start with 0, so the looper logs it and delivers nothing.
    back.setU32Array(routeKey(SYS_TO), vector<uint32_t>(2, 3u));
    ASSERT_TRUE(peer.sendPlain(bytesOf(back)));
    ASSERT_TRUE(peer.sendPlain({'n', 'o', 't', ' ', 'M', '2'}));
    // The good message is sent last. The connection keeps the order, so once it has arrived the
    // two bad ones have been dealt with and their log lines can be checked without waiting.
    ASSERT_TRUE(peer.sendPlain(bytesOf(toHandler(h->getID(), 0x42))));
    ASSERT_TRUE(pumpUntil([&] { return !hooks.messages.empty(); }, 5000));
    EXPECT_EQ(1u, hooks.messages.size());
    EXPECT_TRUE(log.contains("WARNING: routing back message:\n")) << log.text();
    EXPECT_TRUE(log.contains("ERROR: unreadable message dropped, size=6\n")) << log.text();
    ASSERT_EQ(1u, states->events.size()); // still connected
}

TEST_F(PeerRoutingTest, ImpossibleLengthClosesWithAClearReason)
{
    make(nullptr);
    // Makes the proxy listen before the bytes come in; without it nobody would read the length.
    getLooper()->getProxy();
    // The last four bytes are the length 0x7fffffff, lowest byte first. sendRaw is used because
    // sendPlain takes a message's content and could not announce a false length.
    ASSERT_TRUE(peer.sendRaw({4, 6, 0xff, 0xff, 0xff, 0x7f}));
    ASSERT_TRUE(pumpUntil([&] { return states->events.size() >= 2; }, 5000));
    EXPECT_EQ(0u, states->events[1].state);
    EXPECT_EQ("received garbage", states->events[1].text);
}

// With the connection gone the request still ends in a time-out error, so a caller can count on an
// answer. The error comes from the loop and not from inside requestCommand(), which is why the
// list is still empty right after the call.
TEST_F(PeerRoutingTest, RequestWithoutConnectionIsStillAnswered)
{
    IHandler* h = make(nullptr);
    getConnection()->removeListener(states);
    getConnection()->close(false, string());
    releaseConnection();
    Reference<MessageCollector> replies(new MessageCollector());
    nv::message m;
    h->requestCommand(CMD_GETALL, 4, m, replies, 0);
    EXPECT_TRUE(replies->got.empty());
    ASSERT_TRUE(pumpUntil([&] { return !replies->got.empty(); }, 5000));
    uint32_t code = 0;
    EXPECT_TRUE(isError(replies->got[0], &code, nullptr));
    EXPECT_EQ(uint32_t(ERROR_TIMEOUT), code);
}

} // namespace

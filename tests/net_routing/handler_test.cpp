/*
 * Checks how handlers send requests, match replies, time out, answer others and keep a
 * subscription, with no device behind them. Outgoing messages end up in host.proxy->sent; answer()
 * turns one into the device's reply, and getLooper()->receive() feeds it back in. Collectors keep
 * what a listener was given, while RecordingHooks shows what reached the handler's hooks, with
 * unmatched replies kept apart. Time is under the test's control through host.clock and the timers
 * it fires, so a time-out happens when a test asks for it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "api/connection/handler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "api/connection/route.h"
#include "tests/support/routing_test.h"

namespace {

vector<uint32_t> toVector(std::initializer_list<uint32_t> l) { return vector<uint32_t>(l.begin(), l.end()); }

// The default 0xDEAD makes a missing field show up as a mismatch instead of passing for 0.
uint32_t u32(const nv::message& m, uint32_t field, uint32_t def = 0xDEAD)
{
    return m.getU32(field | nv::FIELD_U32, def);
}

// The device's answer to a request that went out through the memory proxy.
nv::message answer(const nv::message& request, uint32_t status = STATUS_OK)
{
    nv::message r;
    // The reply travels back along the request's sender route and repeats its id, which is what
    // the handler matches on.
    vector<uint32_t> from = request.getU32Array(routeKey(SYS_FROM));
    r.setU32Array(routeKey(SYS_TO), from);
    r.setU32(SYS_TYPE | nv::FIELD_U32, TYPE_REPLY);
    r.setU32(SYS_STATUS | nv::FIELD_U32, status);
    r.setU32(SYS_REQID | nv::FIELD_U32, u32(request, SYS_REQID));
    return r;
}

// Keeps the handlers a test makes alive until its end and gives the test plain pointers to them.
class HandlerTest : public RoutingTest {
protected:
    Handler* make(IHandlerHooks* hooks, uint32_t id)
    {
        // The cast gives access to members the tests need beyond the interface, such as
        // pendingCount(). The pointer stays good because held owns a reference until TearDown.
        Handler* h = static_cast<Handler*>(createHandler(hooks, id));
        held.push_back(Reference<IHandler>(h));
        return h;
    }
    std::vector<Reference<IHandler>> held;
    void TearDown() override
    {
        // The handlers must go before the base teardown, since destroying one can still touch the
        // host's timers.
        held.clear();
        RoutingTest::TearDown();
    }
};

TEST_F(HandlerTest, RequestsAreStampedAndIdsWrap)
{
    Handler* h = make(nullptr, NO_HANDLER);
    nv::message m;
    EXPECT_EQ(1u, h->request(9, m));
    EXPECT_EQ(1u, u32(host.proxy->sent[0], SYS_REQID));
    EXPECT_TRUE(host.proxy->sent[0].getBool(SYS_REPLYEXP, false));
    // The id is raised before it is used: the first request gets 1, and after 0xFFFFFFFF comes 0,
    // which is a valid id.
    h->setLastRequestId(0xFFFFFFFFu);
    nv::message n;
    EXPECT_EQ(0u, h->request(9, n));
    EXPECT_EQ(0u, u32(host.proxy->sent[1], SYS_REQID));
}

TEST_F(HandlerTest, WrappedIdSkipsRequestsStillPending)
{
    Handler* h = make(nullptr, NO_HANDLER);
    Reference<MessageCollector> c(new MessageCollector());
    nv::message a, b, d;
    h->request(9, a, c, 0); // id 1, waits forever
    h->request(9, b, c, 0); // id 2
    // The next ids would be 0, 1 and 2. 0 is free, but 1 and 2 are still waiting for replies, so
    // the request after that gets 3. Reusing 1 would make its reply ambiguous.
    h->setLastRequestId(0xFFFFFFFFu);
    nv::message z;
    EXPECT_EQ(0u, h->request(9, z));
    nv::message next;
    EXPECT_EQ(3u, h->request(9, next));
    // The reply for 1 still reaches its own request.
    nv::message r = answer(host.proxy->sent[0]);
    getLooper()->receive(r);
    ASSERT_EQ(1u, c->got.size());
    EXPECT_EQ(1u, u32(c->got[0], SYS_REQID));
}

TEST_F(HandlerTest, PathSendBuildsTheRoute)
{
    Handler* h = make(nullptr, 3);
    nv::message m;
    m.setU32Array(routeKey(SYS_TO), vector<uint32_t>(1, 9u));
    const uint32_t path[] = {5, 7, NO_HANDLER};
    // The path up to NO_HANDLER is put in front of the target already in the message: 5, 7 and
    // then 9. The sender is the handler's own id behind a 0.
    h->send(path, m);
    ASSERT_EQ(1u, host.proxy->sent.size());
    EXPECT_EQ(ids({5, 7, 9}), route(host.proxy->sent[0], SYS_TO));
    EXPECT_EQ(ids({0, 3}), route(host.proxy->sent[0], SYS_FROM));
}

// A reply leaves the wait running (stopping it would cost a timer per
// request); when it fires it answers nothing and starts no other.
TEST_F(HandlerTest, ReplyMatchesItsRequestOnceAndItsWaitAnswersNothing)
{
    Handler* h = make(nullptr, NO_HANDLER);
    Reference<MessageCollector> c(new MessageCollector());
    nv::message m;
    h->requestCommand(CMD_GETALL, 4, m, c, 5000);
    EXPECT_EQ(1, host.count(5000));
    EXPECT_EQ(CMD_GETALL, u32(host.proxy->sent[0], SYS_CMD));
    nv::message r = answer(host.proxy->sent[0]);
    getLooper()->receive(r);
    // The same reply delivered twice must reach the listener once; the request is forgotten with
    // the first.
    getLooper()->receive(r);
    ASSERT_EQ(1u, c->got.size());
    EXPECT_FALSE(isError(c->got[0], nullptr, nullptr));
    EXPECT_EQ(0u, h->pendingCount());
    // The wait is still there and runs once, finds nothing pending and leaves no timer behind.
    EXPECT_EQ(1, host.fireAll(5000));
    EXPECT_EQ(1u, c->got.size());
    EXPECT_TRUE(host.timers.empty());
}

// One wait serves every request of a handler: a stream of answered requests
// starts one timer; deadlines come in their order, whatever the order of the
// requests; an earlier deadline moves the wait forward; a wait that fires
// before any deadline waits on for the rest.
TEST_F(HandlerTest, OneWaitAnswersEachDeadlineInItsOrder)
{
    Handler* h = make(nullptr, NO_HANDLER);
    unsigned int firstHandle = host.nextHandle;
    Reference<MessageCollector> answered(new MessageCollector());
    for (int i = 0; i < 50; ++i) {
        nv::message m;
        h->request(4, m, answered, 5000);
        nv::message r = answer(host.proxy->sent.back());
        getLooper()->receive(r);
        host.clock += 10;
    }
    EXPECT_EQ(50u, answered->got.size());
    // Handles are given out in sequence, so a rise of one over 50 requests proves that a single
    // timer was started.
    EXPECT_EQ(firstHandle + 1, host.nextHandle) << "one timer for the whole stream";
    ASSERT_EQ(1, host.fireAll(5000));
    EXPECT_TRUE(host.timers.empty());

    host.clock = 1000;
    // The deadlines are start plus time-out: 6000, 6000, 12000, 3000, none and 3200. The second
    // request gets its reply before any wait fires, so it must not time out.
    struct Request {
        uint32_t at;      // on the clock
        uint32_t timeout; // 0: none
        bool replied;
    } requests[] = {{1000, 5000, false}, {1000, 5000, true}, {2000, 10000, false},
                    {2000, 1000, false}, {2500, 0, false},   {2500, 700, false}};
    std::vector<Reference<MessageCollector>> got;
    for (const Request& q : requests) {
        host.clock = q.at;
        got.push_back(new MessageCollector());
        nv::message m;
        h->request(4, m, got.back(), q.timeout);
        // Still one timer after each request, also when the fourth, due at 3000, comes in ahead of
        // the wait set for 6000.
        EXPECT_EQ(1u, host.timers.size());
    }
    // The last six messages sent are the six requests of the table, so the fifth from the end is
    // the second of them.
    nv::message reply = answer(host.proxy->sent[host.proxy->sent.size() - 5]);
    getLooper()->receive(reply);
    ASSERT_EQ(1u, got[1]->got.size());

    // The wait runs for the earliest deadline, 3000 (the 1000 ms at 2000).
    // Fired 100 ms early, it answers nothing and waits on for the rest;
    // fired 300 ms late, it answers that request and the one due at 3200;
    // then each deadline at its time: 6000, 12000.
    const struct {
        int32_t late; // ms after its due time that the wait fires
        uint32_t due;
        std::vector<size_t> timedOut;
    } fires[] = {{-100, 3000, {}}, {300, 3000, {3, 5}}, {0, 6000, {0}}, {0, 12000, {2}}};
    // Counts are compared with those before each firing, because the second collector already
    // holds its reply.
    std::vector<size_t> before;
    for (auto& c : got)
        before.push_back(c->got.size());
    for (const auto& f : fires) {
        ASSERT_EQ(1u, host.timers.size()) << f.due;
        HeldTimerHost::Timer& wait = host.timers.begin()->second;
        EXPECT_EQ(f.due, wait.due);
        // Shifts the moment of firing: -100 wraps in the unsigned addition and turns 3000 into
        // 2900. The reference points into host.timers, so it is changed before the firing and not
        // used after it.
        wait.due += static_cast<uint32_t>(f.late);
        host.fire(host.timers.begin()->first);
        for (size_t i = 0; i < got.size(); ++i) {
            // Requests are named by their place in the table; in the late firing at 3300 both 3
            // (due 3000) and 5 (due 3200) have run out.
            bool expected = std::find(f.timedOut.begin(), f.timedOut.end(), i) != f.timedOut.end();
            ASSERT_EQ(before[i] + (expected ? 1 : 0), got[i]->got.size()) << "request " << i << " at " << f.due;
            if (expected) {
                uint32_t code = 0;
                EXPECT_TRUE(isError(got[i]->got.back(), &code, nullptr));
                EXPECT_EQ(uint32_t(ERROR_TIMEOUT), code);
            }
            before[i] = got[i]->got.size();
        }
        if (f.late < 0) {
            ASSERT_EQ(1u, host.timers.size());
            // Fired at 2900 for a deadline of 3000, the handler must start a new wait for just the
            // 100 ms that are left.
            EXPECT_EQ(static_cast<unsigned int>(-f.late), host.timers.begin()->second.ms);
        }
    }
    EXPECT_TRUE(host.timers.empty());
    EXPECT_EQ(1u, h->pendingCount()) << "the request without a time-out waits";
}

// A listener that ends the handler while several requests time out together
// ends the walk: nothing of the handler is touched again.
TEST_F(HandlerTest, AListenerMayEndTheHandlerWhileRequestsTimeOut)
{
    // Holds the one reference to its handler, so clearing it in onEvent destroys the handler in
    // the middle of its own time-out walk. The listener itself lives on through the test's
    // reference.
    struct Ender : public EventListener {
        Reference<IHandler> handler;
        int heard = 0;
        void onEvent(IEvent*) override
        {
            ++heard;
            handler = nullptr;
        }
    };
    Reference<Ender> ender(new Ender());
    ender->handler = createHandler(nullptr, NO_HANDLER);
    for (int i = 0; i < 3; ++i) {
        nv::message m;
        ender->handler->request(4, m, ender, 5000);
    }
    EXPECT_EQ(1, host.fireAll(5000));
    // Three requests share the deadline, but the first time-out ends the handler, so the other two
    // are not announced.
    EXPECT_EQ(1, ender->heard);
    EXPECT_TRUE(host.timers.empty());
}

TEST_F(HandlerTest, TimeOutAnswersWithTheTimeoutErrorAndLateReplyIsUnmatched)
{
    RecordingHooks hooks;
    Handler* h = make(&hooks, NO_HANDLER);
    Reference<MessageCollector> c(new MessageCollector());
    nv::message m;
    h->request(4, m, c, 5000);
    ASSERT_EQ(1, host.fireAll(5000));
    ASSERT_EQ(1u, c->got.size());
    const nv::message& t = c->got[0];
    EXPECT_EQ(2u, u32(t, SYS_STATUS));
    EXPECT_EQ(0xfe000du, u32(t, SYS_ERRNO));
    // A time-out message has exactly two fields, status and error number, and no text. The text
    // variable starts as "x" to show that isError clears it.
    EXPECT_EQ(2u, t.fieldCount());
    uint32_t code = 0;
    string text("x");
    EXPECT_TRUE(isError(t, &code, &text));
    EXPECT_EQ(0xfe000du, code);
    EXPECT_TRUE(text.empty());

    nv::message late = answer(host.proxy->sent[0]);
    getLooper()->receive(late);
    EXPECT_EQ(1u, c->got.size());
    // The late reply for id 1 finds no pending request; it goes to the hook for unmatched replies
    // and not to the one for messages.
    ASSERT_EQ(ids({1}), hooks.unmatched);
    EXPECT_TRUE(hooks.messages.empty());
}

TEST_F(HandlerTest, RequestWithoutConnectionStillGetsItsAnswer)
{
    Handler* h = make(nullptr, NO_HANDLER);
    Reference<MessageCollector> c(new MessageCollector());
    host.connected = false;
    // Covers a request that would wait forever and one with a limit; without a connection both get
    // the time-out error at once, through a zero-delay timer.
    for (uint32_t timeout : {0u, 5000u}) {
        nv::message m;
        h->request(4, m, c, timeout);
    }
    EXPECT_TRUE(host.proxy->sent.empty());
    EXPECT_TRUE(c->got.empty());   // never from inside the call
    EXPECT_EQ(1, host.fireAll(0)); // one wait answers both
    ASSERT_EQ(2u, c->got.size());
    for (auto& got : c->got) {
        uint32_t code = 0;
        EXPECT_TRUE(isError(got, &code, nullptr));
        EXPECT_EQ(uint32_t(ERROR_TIMEOUT), code);
    }
    EXPECT_EQ(0u, h->pendingCount());
    // The 5000 ms limit must not have started a wait of its own, as the request is already
    // answered.
    EXPECT_EQ(0, host.count(5000));
}

TEST_F(HandlerTest, LocalTargetsNeedNoConnection)
{
    RecordingHooks hooks;
    Handler* service = make(&hooks, 4);
    Handler* h = make(nullptr, NO_HANDLER);
    host.connected = false;
    nv::message m;
    m.setU32Array(routeKey(SYS_TO), vector<uint32_t>(1, 4u));
    // Id 0 in front of the 4 addresses a handler on this same looper, so the message arrives
    // although the host reports no connection, and it carries a full sender route.
    h->send(0u, m);
    ASSERT_EQ(1u, hooks.messages.size());
    EXPECT_EQ(ids({0, h->getID()}), route(hooks.messages[0], SYS_FROM));
    (void)service;
}

TEST_F(HandlerTest, ReplyGoesBackAlongTheSender)
{
    // A reply goes out only when the request asked for one, is not itself a reply (type 2), and
    // has a sender route that is neither empty nor starts with NO_HANDLER.
    struct Case {
        bool replyExpected;
        uint32_t type;
        std::vector<uint32_t> from;
        bool sent;
    } cases[] = {
        {true, 1, {0, 12}, true}, {false, 1, {0, 12}, false},         {true, 2, {0, 12}, false},
        {true, 1, {}, false},     {true, 1, {NO_HANDLER, 12}, false},
    };
    RecordingHooks hooks;
    Handler* target = make(&hooks, 12);
    Handler* h = make(nullptr, 5);
    for (const Case& c : cases) {
        hooks.messages.clear();
        hooks.unmatched.clear();
        nv::message req;
        if (!c.from.empty())
            req.setU32Array(routeKey(SYS_FROM), vector<uint32_t>(c.from.data(), c.from.data() + c.from.size()));
        req.setU32(SYS_TYPE | nv::FIELD_U32, c.type);
        req.setU32(SYS_REQID | nv::FIELD_U32, 77);
        // The flag is set only when true, so the other case tests a request without the field.
        if (c.replyExpected)
            req.setBool(SYS_REPLYEXP, true);
        nv::message rep;
        h->reply(req, rep);
        // The sender 0, 12 is the local target handler, which has no request 77 waiting. A reply
        // that is sent therefore shows up among its unmatched ones, where the test looks for it.
        EXPECT_EQ(c.sent ? 1u : 0u, hooks.unmatched.size());
        if (c.sent) {
            EXPECT_EQ(77u, hooks.unmatched[0]);
            EXPECT_EQ(2u, u32(hooks.unmatchedMessages.back(), SYS_TYPE));
            EXPECT_EQ(ids({0, 5}), route(hooks.unmatchedMessages.back(), SYS_FROM));
        }
    }
    (void)target;
}

TEST_F(HandlerTest, ReplyErrorCarriesCodeAndText)
{
    Handler* h = make(nullptr, 5);
    nv::message req;
    // This sender does not start with 0, so the replies leave through the proxy and can be read
    // from its list.
    req.setU32Array(routeKey(SYS_FROM), toVector({7u, 12u}));
    req.setBool(SYS_REPLYEXP, true);
    req.setU32(SYS_REQID | nv::FIELD_U32, 3);
    h->replyError(req, ERROR_EXISTS, string("object already exists"));
    h->replyError(req, ERROR_BUSY, string());
    ASSERT_EQ(2u, host.proxy->sent.size());
    uint32_t code;
    string text;
    EXPECT_TRUE(isError(host.proxy->sent[0], &code, &text));
    EXPECT_EQ(uint32_t(ERROR_EXISTS), code);
    EXPECT_STREQ("object already exists", text.c_str());
    // An empty text is left out of the message instead of being sent as an empty field.
    EXPECT_FALSE(host.proxy->sent[1].hasField(SYS_ERRSTR | nv::FIELD_STRING));
    EXPECT_EQ(3u, u32(host.proxy->sent[1], SYS_REQID));
    EXPECT_EQ(ids({7, 12}), route(host.proxy->sent[1], SYS_TO));
}

TEST_F(HandlerTest, IsErrorReadsStatusWithDefaults)
{
    nv::message none;
    uint32_t code = 9;
    EXPECT_FALSE(isError(none, &code, nullptr));
    // Without a status the message is no error and the caller's code keeps its old value, 9.
    EXPECT_EQ(9u, code);
    nv::message bare;
    bare.setU32(SYS_STATUS | nv::FIELD_U32, 2);
    string text("x");
    // With an error status but no number or text, both outputs are overwritten, with 0 and an
    // empty string. Either pointer may also be null.
    EXPECT_TRUE(isError(bare, &code, &text));
    EXPECT_EQ(0u, code);
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(isError(bare, nullptr, nullptr));
}

TEST_F(HandlerTest, SubscriptionReceivesNotificationsBeforeTheHooks)
{
    RecordingHooks hooks;
    Handler* h = make(&hooks, NO_HANDLER);
    // Writes into the same list as the hooks, so the order of the two deliveries can be compared.
    // The list must be set before the first event arrives.
    struct Ordered : MessageCollector {
        std::vector<std::string>* order;
        void onEvent(IEvent* e) override
        {
            MessageCollector::onEvent(e);
            order->push_back("listener");
        }
    };
    Reference<Ordered> l(new Ordered());
    l->order = &hooks.order;
    Reference<MessageCollector> other(new MessageCollector());
    const uint32_t path[] = {8, 2, NO_HANDLER};
    nv::message m;
    EXPECT_TRUE(h->subscribe(l, path, m));
    ASSERT_EQ(1u, host.proxy->sent.size());
    EXPECT_EQ(uint32_t(CMD_SUBSCRIBE), u32(host.proxy->sent[0], SYS_CMD));
    EXPECT_TRUE(host.proxy->sent[0].getBool(SYS_REPLYEXP, false));
    EXPECT_TRUE(h->isSubscribed());
    nv::message again;
    // A handler holds one subscription at a time: a second listener is refused and nothing is sent
    // for it.
    EXPECT_FALSE(h->subscribe(other, path, again));
    EXPECT_EQ(1u, host.proxy->sent.size());

    nv::message note;
    note.setU32Array(routeKey(SYS_TO), toVector({0u, h->getID()}));
    note.setU32(SYS_CMD | nv::FIELD_U32, CMD_NOTIFY);
    // A copy is delivered here, so that note can be delivered again after the unsubscribe.
    nv::message first = note;
    getLooper()->receive(first);
    ASSERT_EQ(1u, l->got.size());
    EXPECT_EQ((std::vector<std::string>{"listener", "hooks"}), hooks.order);

    nv::message u;
    // Only the listener that subscribed can end the subscription; another one is refused without a
    // message going out.
    EXPECT_FALSE(h->unsubscribe(other, path, u));
    EXPECT_EQ(1u, host.proxy->sent.size());
    EXPECT_TRUE(h->unsubscribe(l, path, u));
    ASSERT_EQ(2u, host.proxy->sent.size());
    EXPECT_EQ(uint32_t(CMD_UNSUBSCRIBE), u32(host.proxy->sent[1], SYS_CMD));
    EXPECT_FALSE(h->isSubscribed());
    getLooper()->receive(note);
    EXPECT_EQ(1u, l->got.size());
    // After the unsubscribe the listener hears nothing more, but the hooks still get the
    // notification, their second.
    EXPECT_EQ(2u, hooks.messages.size());
}

TEST_F(HandlerTest, CancelForgetsOnlyTheLowestRequestOfTheListener)
{
    Handler* h = make(nullptr, NO_HANDLER);
    Reference<MessageCollector> c(new MessageCollector());
    nv::message a, b;
    h->request(4, a, c, 5000);
    h->request(4, b, c, 5000);
    // Both requests belong to the same listener; one cancel drops id 1 and leaves id 2 pending.
    // The shared wait keeps running, as id 2 still needs it.
    h->cancel(c);
    EXPECT_EQ(1u, h->pendingCount());
    EXPECT_EQ(1, host.count(5000));
    nv::message r1 = answer(host.proxy->sent[0]);
    nv::message r2 = answer(host.proxy->sent[1]);
    // The reply to the cancelled request finds nobody waiting, while the next one still reaches
    // the listener.
    getLooper()->receive(r1);
    EXPECT_TRUE(c->got.empty());
    getLooper()->receive(r2);
    ASSERT_EQ(1u, c->got.size());
    EXPECT_EQ(2u, u32(c->got[0], SYS_REQID));
}

TEST_F(HandlerTest, ReplyWithoutRequestIdIsDropped)
{
    RecordingHooks hooks;
    Handler* h = make(&hooks, NO_HANDLER);
    nv::message r;
    r.setU32Array(routeKey(SYS_TO), toVector({0u, h->getID()}));
    r.setU32(SYS_TYPE | nv::FIELD_U32, TYPE_REPLY);
    // A reply without an id cannot be matched, and it does not even reach the hook for unmatched
    // replies.
    getLooper()->receive(r);
    EXPECT_TRUE(hooks.messages.empty());
    EXPECT_TRUE(hooks.unmatched.empty());
    // The route is set anew before the same message is delivered a second time. Now it has an id,
    // 40, that nobody waits for, so the hook is told.
    r.setU32Array(routeKey(SYS_TO), toVector({0u, h->getID()}));
    r.setU32(SYS_REQID | nv::FIELD_U32, 40);
    getLooper()->receive(r);
    EXPECT_EQ(ids({40}), hooks.unmatched);
}

TEST_F(HandlerTest, DestroyedHandlerLeavesNoTimerBehind)
{
    Reference<MessageCollector> c(new MessageCollector());
    {
        // This is the sole reference, so the handler ends with the block. It must take its wait
        // timer along, and the listener of the open request is not told.
        Reference<IHandler> h(createHandler(nullptr, NO_HANDLER));
        nv::message m;
        h->request(4, m, c, 5000);
        EXPECT_EQ(1, host.count(5000));
    }
    EXPECT_EQ(0, host.count(5000));
    EXPECT_TRUE(c->got.empty());
}

} // namespace

/*
 * These tests drive the looper that gives handlers their ids, keeps them in a table indexed by id
 * and passes messages to them. Messages enter through receive(), as if from the device, or through
 * send(), whose first argument selects local delivery when it is 0 and otherwise leads the route
 * sent through the proxy. The results are read from recording hooks, from the table, from the fake
 * host's proxy and from captured log text. Log lines are part of what is checked, so changing
 * their wording in the looper breaks tests here.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "api/connection/client_identity.h"
#include "api/connection/handler.h"
#include "api/connection/looper.h"
#include "api/connection/route.h"
#include "tests/support/routing_test.h"
#include "tests/support/log_capture.h"

namespace {

// Remembers every message that is not a matched reply.
Looper* looper() { return static_cast<Looper*>(getLooper()->cast(ILooper::CLASS_ID)); }

// Copies the handler table so that tests can index it by id; a free slot is nullptr. The copy does
// not follow later changes, so a test calls this again after each step that registers or removes a
// handler.
std::vector<IHandler*> table()
{
    const vector<IHandler*>& h = looper()->getHandlers();
    return std::vector<IHandler*>(h.begin(), h.end());
}

// Builds a message that carries nothing but its SYS_TO route, so that where it ends up depends on
// the route alone.
nv::message routed(std::initializer_list<uint32_t> to)
{
    nv::message m;
    m.setU32Array(routeKey(SYS_TO), vector<uint32_t>(to.begin(), to.end()));
    return m;
}

class LooperTest : public RoutingTest {};

TEST_F(LooperTest, CastAnswersItselfOnlyForItsClassId)
{
    ILooper* l = getLooper();
    EXPECT_EQ(l, getLooper());
    EXPECT_NE(nullptr, l->cast(1002));
    EXPECT_EQ(nullptr, l->cast(1001));
}

// Three handlers take 0, 1 and 2. Closing the middle one frees 1 although 2 is still held, so the
// next handler fills that gap and the one after it gets 3.
TEST_F(LooperTest, LowestFreeIdIsGiven)
{
    Reference<IHandler> a(createHandler(nullptr, NO_HANDLER));
    Reference<IHandler> b(createHandler(nullptr, NO_HANDLER));
    Reference<IHandler> c(createHandler(nullptr, NO_HANDLER));
    EXPECT_EQ(0u, a->getID());
    EXPECT_EQ(1u, b->getID());
    EXPECT_EQ(2u, c->getID());
    b->close();
    EXPECT_EQ(NO_HANDLER, b->getID());
    Reference<IHandler> d(createHandler(nullptr, NO_HANDLER));
    EXPECT_EQ(1u, d->getID());
    Reference<IHandler> e(createHandler(nullptr, NO_HANDLER));
    EXPECT_EQ(3u, e->getID());
}

// Ids freed out of order come back lowest first, then the table grows.
TEST_F(LooperTest, FreedIdsComeBackLowestFirstWhateverTheOrderOfFreeing)
{
    // No order touches ids 0 and 4. Handler 4 keeps the table at five slots, so once the gaps are
    // filled the next id must be 5.
    const std::vector<std::vector<int>> orders = {{1, 2}, {2, 1}, {3, 1, 2}};
    for (const std::vector<int>& order : orders) {
        std::vector<Reference<IHandler>> held;
        for (int i = 0; i < 5; ++i)
            held.emplace_back(createHandler(nullptr, NO_HANDLER));
        for (int k : order)
            held[k]->close();
        // The ids are expected in ascending order however they were freed: after closing 3, 1, 2
        // the new handlers get 1, 2, 3.
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int k : sorted) {
            Reference<IHandler> again(createHandler(nullptr, NO_HANDLER));
            EXPECT_EQ(static_cast<uint32_t>(k), again->getID()) << order.size() << " freed, first " << order[0];
            // Kept with the others so that the clean-up below closes it too.
            held.push_back(again);
        }
        Reference<IHandler> next(createHandler(nullptr, NO_HANDLER));
        EXPECT_EQ(5u, next->getID());
        // Empties the table so that the next order starts from id 0 again. The handlers closed
        // above are closed a second time here, so close() has to accept a handler that has already
        // left the table.
        for (Reference<IHandler>& h : held)
            h->close();
        next->close();
    }
}

// Asking for id 7 in an empty table makes eight slots, 0 to 7, with the first seven free.
// Automatic ids still start from the lowest free slot, so the next handler gets 0 and not 8.
TEST_F(LooperTest, ExplicitIdGrowsTheTable)
{
    Reference<IHandler> h(createHandler(nullptr, 7));
    std::vector<IHandler*> t = table();
    ASSERT_EQ(8u, t.size());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(nullptr, t[i]);
    EXPECT_EQ(h.get(), t[7]);
    Reference<IHandler> low(createHandler(nullptr, NO_HANDLER));
    EXPECT_EQ(0u, low->getID());
}

// The second handler asks for an id that is in use. It reports id 3 all the same, but slot 3 still
// holds the first handler, so having an id does not prove that a handler is registered.
TEST_F(LooperTest, TakenExplicitIdLeavesTheTableAndReceivesNothing)
{
    RecordingHooks first, second;
    Reference<IHandler> a(createHandler(&first, 3));
    Reference<IHandler> b(createHandler(&second, 3));
    EXPECT_EQ(3u, b->getID());
    EXPECT_EQ(4u, table().size());
    EXPECT_EQ(a.get(), table()[3]);
    nv::message m = routed({0, 3});
    getLooper()->receive(m);
    EXPECT_EQ(1u, first.messages.size());
    EXPECT_EQ(0u, second.messages.size());
}

// With handlers at 0 and 3 the table has four slots. Detaching 3 removes the free slots 1 and 2
// along with it, back to the last one in use, which leaves a size of 1.
TEST_F(LooperTest, UnregisteringTrimsTheFreeTail)
{
    Reference<IHandler> a(createHandler(nullptr, 0));
    Reference<IHandler> c(createHandler(nullptr, 3));
    EXPECT_EQ(4u, table().size());
    c->detach();
    EXPECT_EQ(1u, table().size());
    EXPECT_EQ(a.get(), table()[0]);

    Reference<IHandler> far(createHandler(nullptr, 9));
    far->detach();
    // The handler is already out of the table and now carries an id far past its end.
    // Unregistering it must not reach for slot 20, shrink the table or reset the id.
    far->setID(20);
    getLooper()->unregisterHandler(far);
    EXPECT_EQ(20u, far->getID());
    EXPECT_EQ(1u, table().size());
}

// The leading 0 and the handler's own id are taken off on the way: {0, 5, 9} goes to handler 5,
// which sees {9} as the rest of the route.
TEST_F(LooperTest, DeviceMessageReachesTheHandlerItNames)
{
    RecordingHooks hooks;
    Reference<IHandler> h(createHandler(&hooks, 5));
    nv::message m = routed({0, 5, 9});
    getLooper()->receive(m);
    ASSERT_EQ(1u, hooks.messages.size());
    EXPECT_EQ(ids({9}), route(hooks.messages[0], SYS_TO));
}

// A route from the device has to start with 0 and name a handler after it. {0} names none, while
// {3, 5} and {5, 0, 3} start with something else. Handlers exist at 0, 3 and 5 and share one
// recorder, so a delivery to the wrong one would show.
TEST_F(LooperTest, BadDeviceRoutesAreWarnedAboutAndGoNowhere)
{
    RecordingHooks hooks;
    Reference<IHandler> h0(createHandler(&hooks, 0));
    Reference<IHandler> h3(createHandler(&hooks, 3));
    Reference<IHandler> h5(createHandler(&hooks, 5));
    for (auto to : {ids({0}), ids({3, 5}), ids({5, 0, 3})}) {
        LogCapture log;
        nv::message m;
        m.setU32Array(routeKey(SYS_TO), vector<uint32_t>(to.data(), to.data() + to.size()));
        getLooper()->receive(m);
        EXPECT_TRUE(log.contains("WARNING: routing back message:\n--- nv::message")) << log.text();
    }
    EXPECT_EQ(0u, hooks.messages.size());
}

TEST_F(LooperTest, MessageForAMissingHandlerIsLogged)
{
    // One handler at id 1 makes a table of two slots. That is the size=2 in both log lines, as the
    // second route has just one entry.
    Reference<IHandler> h(createHandler(nullptr, 1));
    LogCapture log;
    nv::message m = routed({0, 4});
    getLooper()->receive(m);
    EXPECT_TRUE(log.contains("ERROR: no where to route message to=4, size=2")) << log.text();

    // The local path takes no leading 0 from the route: {6} names handler 6 directly.
    nv::message local = routed({6});
    getLooper()->send(0, local);
    EXPECT_TRUE(log.contains("ERROR: no where to route message to=6, size=2")) << log.text();
}

// A reply on its way when its asker closed is no fault; anything else sent
// to a missing handler is, and an id taken again gets its messages.
TEST_F(LooperTest, AReplyToAHandlerThatClosedIsDroppedWithoutAnError)
{
    RecordingHooks hooks;
    Reference<IHandler> first(createHandler(nullptr, NO_HANDLER));
    Reference<IHandler> middle(createHandler(nullptr, NO_HANDLER));
    Reference<IHandler> last(createHandler(nullptr, NO_HANDLER));
    // The ids are read before closing because close() resets a handler's id to NO_HANDLER.
    const uint32_t closedInside = middle->getID(), closedAtEnd = last->getID();
    middle->close();
    last->close(); // the table shrinks below this id
    // Each row expects exactly one of two outcomes: an error line, or a note that the message was
    // dropped.
    struct Case {
        const char* what;
        uint32_t to;
        uint32_t type;
        bool error;
    };
    const Case cases[] = {
        {"reply to a closed id inside the table", closedInside, TYPE_REPLY, false},
        {"reply to a closed id past the table's end", closedAtEnd, TYPE_REPLY, false},
        {"request to a closed id", closedInside, TYPE_REQUEST, true},
        {"reply to an id never given", 9, TYPE_REPLY, true},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a line logged by an earlier case from satisfying this
        // one.
        LogCapture log;
        nv::message m = routed({c.to});
        m.setU32(SYS_TYPE | nv::FIELD_U32, c.type);
        m.setU32(SYS_REQID | nv::FIELD_U32, 3);
        getLooper()->send(0, m);
        EXPECT_EQ(c.error, log.contains("ERROR: no where to route message to=")) << c.what << "\n" << log.text();
        EXPECT_EQ(!c.error, log.contains(" dropped")) << c.what << "\n" << log.text();
    }
    // The id is taken again: its replies are the new handler's.
    Reference<IHandler> again(createHandler(&hooks, NO_HANDLER));
    // Id 0 is still held by the first handler, so the lowest free id is the one the middle handler
    // had.
    ASSERT_EQ(closedInside, again->getID());
    LogCapture log;
    nv::message m = routed({closedInside});
    m.setU32(SYS_TYPE | nv::FIELD_U32, TYPE_REPLY);
    m.setU32(SYS_REQID | nv::FIELD_U32, 3);
    getLooper()->send(0, m);
    // The new handler never sent request 3, so the reply reaches it through the unmatched hook. It
    // is neither dropped nor taken for an ordinary message.
    EXPECT_EQ(std::vector<uint32_t>{3}, hooks.unmatched);
    EXPECT_FALSE(log.contains("dropped")) << log.text();
    // Once the new handler closes too, a late reply to it is dropped again.
    again->close();
    LogCapture later;
    nv::message late = routed({closedInside});
    late.setU32(SYS_TYPE | nv::FIELD_U32, TYPE_REPLY);
    getLooper()->send(0, late);
    EXPECT_FALSE(later.contains("ERROR: ")) << later.text();
}

// The connection is closed when the sender route starts with 2 and its second entry is the proxy's
// peer id; entries after that do not matter, as {2, 17, 4} shows. A peer id of 0xFFFFFFFF does not
// count even when the route repeats it, and a route of one entry is too short to match.
TEST_F(LooperTest, DisconnectNoticeOfThePeerClosesTheConnection)
{
    struct Case {
        uint32_t peer;
        std::vector<uint32_t> from;
        int closes;
    } cases[] = {
        {17, {2, 17}, 1}, {17, {2, 17, 4}, 1}, {0xFFFFFFFFu, {2, 0xFFFFFFFFu}, 0},
        {17, {2, 18}, 0}, {17, {3, 17}, 0},    {17, {2}, 0},
    };
    for (const Case& c : cases) {
        host.closes = 0;
        host.proxy->peerId = c.peer;
        getLooper()->getProxy();
        LogCapture log;
        // No SYS_TO is set: the command and the sender route are enough for the looper to act on
        // the notice itself.
        nv::message m;
        m.setU32(SYS_CMD | nv::FIELD_U32, CMD_DISCONNECTED);
        m.setU32Array(routeKey(SYS_FROM), vector<uint32_t>(c.from.data(), c.from.data() + c.from.size()));
        getLooper()->receive(m);
        EXPECT_EQ(c.closes, host.closes);
        EXPECT_EQ(c.closes == 1, log.contains("vinex disconnected us\n"));
    }
}

// The first argument of send() goes in front of the message's own route, so 4 and {7} leave as {4,
// 7}. The sender route is {0} because no handler is involved.
TEST_F(LooperTest, DeviceSendCarriesRouteAndIdentity)
{
    nv::message m = routed({7});
    getLooper()->send(4, m);
    ASSERT_EQ(1u, host.proxy->sent.size());
    nv::message out = host.proxy->sent[0];
    EXPECT_EQ(ids({4, 7}), route(out, SYS_TO));
    EXPECT_EQ(ids({0}), route(out, SYS_FROM));
    vector<string> v = out.getStringArray(SYS_VERSIONS_KEY);
    ASSERT_EQ(1u, v.size());
    EXPECT_STREQ("zorvel-3.41", v[0].c_str());

    // Sending changes the caller's message. The identity is appended to it, so sending the same
    // object a second time carries the identity twice.
    getLooper()->send(4, m);
    vector<string> twice = host.proxy->sent[1].getStringArray(SYS_VERSIONS_KEY);
    ASSERT_EQ(2u, twice.size());
    EXPECT_STREQ("zorvel-3.41", twice[1].c_str());

    // The identity travels in the wire form.
    nv::message back(out.flatten());
    // The key is written as a number here so that the value on the wire is pinned down apart from
    // the constant used above.
    EXPECT_EQ(1u, back.getStringArray(0xa0ff001c).size());
}

// With 0 as the first argument the message stays inside the program. Handler 2 has it when send()
// returns, without the loop being run, and nothing is handed to the proxy.
TEST_F(LooperTest, LocalSendsAreDeliveredBeforeSendReturns)
{
    RecordingHooks hooks;
    Reference<IHandler> h(createHandler(&hooks, 2));
    nv::message m = routed({2, 8});
    getLooper()->send(0, m);
    ASSERT_EQ(1u, hooks.messages.size());
    EXPECT_EQ(ids({8}), route(hooks.messages[0], SYS_TO));
    EXPECT_EQ(ids({0}), route(hooks.messages[0], SYS_FROM));
    EXPECT_TRUE(host.proxy->sent.empty());

    LogCapture log;
    // A local message without a route is ignored silently, unlike one that names a missing
    // handler.
    nv::message nowhere;
    getLooper()->send(0, nowhere);
    EXPECT_EQ(1u, hooks.messages.size());
    EXPECT_EQ("", log.text());
}

TEST_F(LooperTest, EveryGlobalListenerGetsItsOwnEvent)
{
    // Holds a reference to each event. Both events are then alive when their addresses are
    // compared, so a reused address cannot make two events look like one.
    struct Keep : EventListener {
        void onEvent(IEvent* e) override { events.push_back(Reference<IEvent>(e)); }
        std::vector<Reference<IEvent>> events;
    };
    Keep* a = new Keep();
    Keep* b = new Keep();
    Reference<Keep> ha(a), hb(b);
    addGlobalListener(a);
    addGlobalListener(b);
    uint32_t g = getGlobalHandler()->getID();
    nv::message m = routed({0, g});
    getLooper()->receive(m);
    ASSERT_EQ(1u, a->events.size());
    ASSERT_EQ(1u, b->events.size());
    EXPECT_NE(a->events[0].get(), b->events[0].get());
}

// Destroying the looper resets the ids of handlers that are still referenced from outside. The
// next createHandler() works without further set-up and starts again from an empty table, hence id
// 0.
TEST_F(LooperTest, DestroyingTheLooperClosesItsHandlers)
{
    Reference<IHandler> a(createHandler(nullptr, NO_HANDLER));
    Reference<IHandler> b(createHandler(nullptr, 4));
    destroyLooper();
    EXPECT_EQ(NO_HANDLER, a->getID());
    EXPECT_EQ(NO_HANDLER, b->getID());
    Reference<IHandler> c(createHandler(nullptr, NO_HANDLER));
    EXPECT_EQ(0u, c->getID());
}

} // namespace

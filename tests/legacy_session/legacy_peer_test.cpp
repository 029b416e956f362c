// The legacy session over a real TCP connection to the device peer on
// 127.0.0.1, whose own legacy side answers our public value, opens our
// records, answers the requests in them and seals its replies.
#include "tests/net_connection/connection_fixture.h"

#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "api/connection/route.h"
#include "api/connection/system_routing_host.h"
#include "net/legacy/create_legacy_crypto_filter.h"
#include "net/legacy/legacy_crypto_filter.h"
#include "tests/secure_proxy/reply_log.h"
#include "tests/support/log_capture.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// The test's own message field, carrying the number that identifies a request.
const uint32_t VALUE = 7 | nv::FIELD_U32;

// Empty hooks: the tests look at replies through the ReplyLog passed with each request, not
// through the handler.
class Hooks : public IHandlerHooks {
public:
    void onMessage(const nv::message&) override {}
    void onUnmatchedReply(uint32_t, const nv::message&) override {}
};

// The program's own path: its routing host, the current connection and the
// factory that puts the legacy filter in the looper.
class LegacyPeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.open()) << peer.error;
        // The previous host is kept so that TearDown can put it back for other tests.
        previousHost = setRoutingHost(&systemHost);
        events = new EventRecorder();
        connection = createConnection(false);
        ASSERT_TRUE(connection);
        connection->addListener(events);
    }
    // Takes things down from the top: the handler, the looper with its filter, then the
    // connection, and the routing host last.
    void TearDown() override
    {
        handler = nullptr;
        destroyLooper();
        if (connection) {
            // The listener goes first, so that the close below is not recorded as an event of the
            // test.
            connection->removeListener(events);
            if (connection->isOpen())
                connection->close(false, string());
        }
        releaseConnection();
        setRoutingHost(previousHost);
        // Gives work still queued by the teardown time to run before the next test.
        pumpFor(50);
    }

    // Brings up the link and then the filter; sw names an extra switch for the peer, or is null
    // for a well-behaved one. Both switches are set before the peer listens, so they are in place
    // when the link arrives. As its assertions only leave this function, callers check
    // HasFatalFailure afterwards.
    void open(const char* sw = nullptr)
    {
        ASSERT_TRUE(peer.set("legacy", "1"));
        if (sw) {
            ASSERT_TRUE(peer.set(sw, "1"));
        }
        uint16_t port = peer.listen();
        ASSERT_NE(0, port);
        connection->connect(string("127.0.0.1"), port);
        ASSERT_TRUE(pumpUntil([&] { return !events->events.empty(); }, 15000));
        // State 1 marks the opened link; closedWith looks for state 0.
        ASSERT_EQ(1u, events->events[0].state);
        filter = createLegacyCryptoFilter();
        ASSERT_TRUE(filter);
        handler = createHandler(new Hooks(), IHandler::NO_HANDLER);
    }

    // The value travels in the message and also tags its reply, so replies and the peer's opened
    // messages can be matched to the request.
    void request(uint32_t value)
    {
        nv::message m;
        m.setU32(VALUE, value);
        handler->requestCommand(0x10004, 3, m, replies.forRequest(value), 20000);
    }

    // n is the total since the start of the test, not the number of new replies.
    bool repliesReach(size_t n)
    {
        return pumpUntil([&] { return replies.got.size() >= n; }, 15000);
    }

    // The opening was the first event, so a second one is awaited. A timeout returns false, while
    // a wrong state is reported as a separate failure.
    bool closedWith(const char* reason)
    {
        if (!pumpUntil([&] { return events->events.size() >= 2; }, 15000))
            return false;
        EXPECT_EQ(0u, events->events.back().state);
        return events->events.back().text == reason;
    }

    // Reads back what the peer decrypted, in its order; a message without the field shows up as 0.
    std::vector<uint32_t> openedValues()
    {
        std::vector<uint32_t> out;
        for (const Bytes& m2 : peer.messages()) {
            nv::message m;
            EXPECT_TRUE(m.unflatten(m2.data(), static_cast<uint32_t>(m2.size())));
            out.push_back(m.getU32(VALUE, 0));
        }
        return out;
    }

    PeerClient peer;
    SystemRoutingHost systemHost;
    IRoutingHost* previousHost = nullptr;
    IConnection* connection = nullptr; // the current connection's
    Reference<EventRecorder> events;
    ReplyLog replies;
    IProxy* filter = nullptr; // the looper's
    Reference<IHandler> handler;
};

TEST_F(LegacyPeerTest, MessagesQueuedBeforeTheExchangeGoOutAfterItAndRequestsAreAnswered)
{
    LogCapture log;
    open();
    ASSERT_FALSE(HasFatalFailure());
    // Sent straight after the filter is created, without waiting for the exchange to finish.
    request(1);
    request(2);
    ASSERT_TRUE(repliesReach(2));
    EXPECT_EQ(1u, replies.tags[0]);
    EXPECT_EQ(2u, replies.tags[1]);
    EXPECT_EQ(std::vector<uint32_t>({1, 2}), openedValues());
    request(3);
    ASSERT_TRUE(repliesReach(3));
    EXPECT_EQ(3u, replies.tags[2]);
    EXPECT_EQ(1u, replies.got[2].getU32(SYS_STATUS | nv::FIELD_U32, 0));
    EXPECT_EQ(std::vector<uint32_t>({1, 2, 3}), openedValues());
    // One exchange, then records only.
    std::string text = log.text();
    // First and last occurrence are the same, so the line is not logged twice. That would also
    // hold if it were absent, since both searches would then return npos.
    EXPECT_EQ(text.find("sending first handshake\n"), text.rfind("sending first handshake\n"));
    EXPECT_NE(std::string::npos, text.find("doing handshake\n"));
    // Still only the opening event: the link was not closed on the way.
    EXPECT_EQ(1u, events->events.size());
}

TEST_F(LegacyPeerTest, SavedStateContinuesBothStreamsInANewFilter)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    request(1);
    ASSERT_TRUE(repliesReach(1));
    // Taken after a full request and reply, when both cipher streams have moved on from their
    // starting point.
    nv::message state = filter->saveState();
    // The bytes not listed are zero.
    const unsigned char key[LegacyCryptoFilter::WHITENING_KEY_LENGTH] = {9, 8, 7};
    Reference<LegacyCryptoFilter> next = new LegacyCryptoFilter(getLooper(), getConnection(), key);
    next->loadState(state);
    // The loaded state alone makes the new filter established, with no second exchange.
    EXPECT_TRUE(next->established());
    // The peer is not told of the change and keeps its own stream positions, so request 2 only
    // opens there if the new filter continues exactly where the old one stopped.
    getLooper()->setProxy(next);
    request(2);
    ASSERT_TRUE(repliesReach(2));
    EXPECT_EQ(2u, replies.tags[1]);
    EXPECT_EQ(std::vector<uint32_t>({1, 2}), openedValues());
}

struct Fault {
    const char* sw; // the peer's switch, or null for B before A
    const char* reason;
};

// GoogleTest calls this to show the parameter in its messages; a null switch needs a text of its
// own.
void PrintTo(const Fault& f, std::ostream* os) { *os << (f.sw ? f.sw : "value first"); }

class LegacyPeerFaults : public LegacyPeerTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(LegacyPeerFaults, CloseTheSessionWithTheirReason)
{
    open(GetParam().sw);
    ASSERT_FALSE(HasFatalFailure());
    if (GetParam().sw) {
        request(1);
    } else {
        // No request is made here, so that the peer's value comes before ours. The command needs a
        // link on the peer's side, hence the wait for it.
        ASSERT_EQ(1u, peer.wait("links", 1, 5000));
        ASSERT_EQ("ok", peer.command("legacyfirst"));
    }
    EXPECT_TRUE(closedWith(GetParam().reason));
    // Leaves time for a late reply to turn up before checking that there was none.
    pumpFor(100);
    EXPECT_TRUE(replies.got.empty());
}

INSTANTIATE_TEST_SUITE_P(Peer, LegacyPeerFaults,
                         ::testing::Values(Fault{"legacyshort", "recvd bogus data"}, Fault{nullptr, "recvd bogus data"},
                                           Fault{"legacyflip", "decryption failed"}),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             // Test names may hold only letters, digits and underscores, so this
                             // one has no space, unlike the text in PrintTo.
                             return std::string(info.param.sw ? info.param.sw : "valuefirst");
                         });

} // namespace

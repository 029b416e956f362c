// A device with only the legacy session, over TCP against the device peer:
// the secure login's first message goes unanswered and the link stays open;
// the legacy challenge login answers by the user table; the files then
// travel on channel 2.
#include "tests/net_connection/connection_fixture.h"

#include "api/connection/connect_event.h"
#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/proxy.h"
#include "api/connection/system_routing_host.h"
#include "app/download/descriptor_list.h"
#include "app/download/file_fetch.h"
#include "net/legacy/create_legacy_crypto_filter.h"
#include "tests/app_download/peer_road_fixture.h"
#include "tests/peer/peer_md5.h"
#include "tests/secure_proxy/reply_log.h"

namespace {

// Takes one connection through three stages: a login through Proxy that gets no answer, a
// challenge login through a handler, and a download through DescriptorList. Each stage needs the
// link left open by the one before. The fixture sets the routing host before it creates the
// connection and puts the old one back after releasing it; in between, the tests pump the loop
// until a recorder has grown.
class Hooks : public IHandlerHooks {
public:
    void onMessage(const nv::message&) override {}
    void onUnmatchedReply(uint32_t, const nv::message&) override {}
};

// Keeps each outcome as a pair of succeeded and noAnswer. The cast is unchecked, so this may
// listen only to a source that sends connect events.
class Outcomes : public EventListener {
public:
    void onEvent(IEvent* event) override
    {
        IConnectEvent* e = static_cast<IConnectEvent*>(event);
        got.push_back(std::make_pair(e->succeeded(), e->noAnswer()));
    }
    std::vector<std::pair<bool, bool>> got;
};

class LegacyRoadTest : public PeerRoadTest {
protected:
    void SetUp() override
    {
        PeerRoadTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be asked
        // for here.
        if (HasFatalFailure())
            return;
        // The host is a member of the fixture, so the previous one must be restored before the
        // fixture goes.
        previousHost = setRoutingHost(&systemHost);
        events = new EventRecorder();
        connection = createConnection(false);
        ASSERT_TRUE(connection);
        connection->addListener(events);
    }
    // Users go before what they use: the list and the handler first, then the looper, then the
    // connection. The listener is removed before the close, so the recorder does not see that
    // close. This runs even if SetUp stopped early, hence the test for a null connection.
    void TearDown() override
    {
        list = nullptr;
        handler = nullptr;
        destroyLooper();
        if (connection) {
            connection->removeListener(events);
            if (connection->isOpen())
                connection->close(false, string());
        }
        releaseConnection();
        setRoutingHost(previousHost);
        pumpFor(50);
    }

    // Turns an asynchronous request into a call: it notes how many replies are logged, sends, and
    // pumps until there is one more. It suits one request at a time, since it returns the newest
    // reply without matching it.
    nv::message ask(uint32_t command, nv::message m)
    {
        static const uint32_t loginPath[3] = {13, 4, IHandler::NO_HANDLER};
        size_t before = replies.got.size();
        handler->requestCommand(command, loginPath, m, replies.forRequest(command), 10000);
        EXPECT_TRUE(pumpUntil([&] { return replies.got.size() > before; }, 10000));
        return replies.got.empty() ? nv::message() : replies.got.back();
    }

    SystemRoutingHost systemHost;
    IRoutingHost* previousHost = nullptr;
    IConnection* connection = nullptr;
    Reference<EventRecorder> events;
    ReplyLog replies;
    Reference<IHandler> handler;
    Reference<DescriptorList> list;
};

TEST_F(LegacyRoadTest, SilentSecureLoginThenChallengeLoginThenFilesOnChannelTwo)
{
    ASSERT_TRUE(peer.set("legacyonly", "1"));
    ASSERT_TRUE(peer.set("legacy", "1"));
    ASSERT_EQ("ok", peer.command("user admin secret"));
    ASSERT_EQ("ok", peer.command("filetext quenlib.jg 7.1 [{name:'index'}]"));
    ASSERT_EQ("ok", peer.command("filetext a.jg 7.1 [{name:'a'}]"));
    uint16_t port = peer.listen();
    // Port 0 means that the peer could not listen.
    ASSERT_NE(0, port);
    connection->connect(string("127.0.0.1"), port);
    ASSERT_TRUE(pumpUntil([&] { return !events->events.empty(); }, 15000));
    ASSERT_EQ(1u, events->events[0].state);

    // The secure login's first message: no answer, the link stays open.
    Reference<Proxy> proxy(new Proxy(getLooper(), connection));
    // Only the first interval is shortened, so the silence is noticed well within the 5000 allowed
    // below.
    proxy->setIntervals(600, Proxy::IDLE_MS, Proxy::NO_ANSWER_MS);
    Reference<Outcomes> outcomes(new Outcomes());
    proxy->start(string("admin"), string("secret"), outcomes);
    ASSERT_TRUE(pumpUntil([&] { return !outcomes->got.empty(); }, 5000));
    // Failed and unanswered: silence is told apart from a refused login.
    EXPECT_EQ(std::make_pair(false, true), outcomes->got[0]);
    EXPECT_TRUE(connection->isOpen());
    EXPECT_EQ(1u, events->events.size());

    // The legacy session and its challenge login.
    ASSERT_TRUE(createLegacyCryptoFilter());
    proxy = nullptr;
    handler = createHandler(new Hooks(), IHandler::NO_HANDLER);
    // Command 4 fetches a challenge and command 1 answers it.
    nv::message challengeReply = ask(4, nv::message());
    nv::byte_vector challenge = challengeReply.getRaw(0x30000009, nv::byte_vector());
    ASSERT_EQ(16u, challenge.size());
    // The digest covers a zero byte, the password and the challenge, in that order: 1 + 6 + 16 =
    // 23 bytes.
    std::vector<uint8_t> input(1, 0);
    for (char c : std::string("secret"))
        input.push_back(static_cast<uint8_t>(c));
    input.insert(input.end(), challenge.begin(), challenge.end());
    std::vector<uint8_t> response = peer::peerMd5(input);

    nv::message wrong;
    // The user and the challenge are right, so the refusal can only come from the response.
    wrong.setString(0x20000001, string("admin"));
    wrong.setRaw(0x30000009, challenge);
    wrong.setRaw(0x3000000A, nv::byte_vector(16, 0));
    uint32_t code = 0;
    EXPECT_TRUE(isError(ask(1, wrong), &code, nullptr));
    EXPECT_EQ(0xFE0009u, code);

    challenge = ask(4, nv::message()).getRaw(0x30000009, nv::byte_vector());
    // Keeps the zero byte and the six letters of the password and drops the old challenge, so that
    // the new one can be appended.
    input.resize(1 + 6);
    input.insert(input.end(), challenge.begin(), challenge.end());
    response = peer::peerMd5(input);
    nv::message right;
    right.setString(0x20000001, string("admin"));
    right.setRaw(0x30000009, challenge);
    right.setRaw(0x3000000A, nv::byte_vector(response.data(), response.data() + response.size()));
    nv::message info = ask(1, right);
    EXPECT_FALSE(isError(info, nullptr, nullptr));
    EXPECT_EQ("peer-board", std::string(info.getString(0x20000015, string()).c_str()));

    // The files on channel 2, beside the legacy records.
    list = new DescriptorList(new FileFetch(connection), string(app.path().c_str()));
    list->start();
    ASSERT_TRUE(pumpUntil([&] { return list->isOver(); }, 15000));
    EXPECT_EQ("", std::string(list->errorText().c_str()));
    EXPECT_EQ(2u, list->fetchedCount());
}

} // namespace

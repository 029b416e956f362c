// The layer-2 transport under Wine against the device station in another
// network namespace (mac-ns-run). The station logs every datagram of ours it
// sees (type, sequence, length, time, limited or directed broadcast) and can
// relay the stream to the scripted peer.
#include "tests/net_connection/connection_fixture.h"

#include <stdlib.h>
#include <string.h>

#include "api/connection/frame_writer.h"
#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/mac_connection.h"
#include "api/connection/message_event.h"
#include "api/connection/proxy.h"
#include "api/connection/route.h"
#include "api/connection/routing_host.h"
#include "app/start/hand_over_child.h"
#include "app/start/launch_params.h"
#include "foundation/message_fields.h"
#include "kwt/timer/timer_manager.h"
#include "tests/mac_peer/mac_hand_over_probe.h"
#include "tests/support/job_child.h"
#include "tests/support/process_folder.h"
#include "tests/support/timer_routing_host.h"
#include "tests/support/whole_file.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// One log entry of the station, filled by seen(). The tests below ask for type 0 to get session
// starts and type 1 to get data segments; sequence is the byte offset in the stream, frame headers
// included.
struct Seen {
    unsigned type;
    uint32_t sequence;
    size_t length;
    unsigned long long ms;
    bool limited;
};

// The bytes that one payload becomes on the stream, used as the expected value throughout. The
// tests count on the overhead varying with length: 100 bytes become 102, 300 become 304 and 3000
// become 3024.
Bytes framed(uint8_t channel, const Bytes& payload)
{
    vector<unsigned char> out;
    appendFrames(out, channel, payload.data(), static_cast<uint32_t>(payload.size()));
    return Bytes(out.begin(), out.end());
}

// Empty on purpose: replies are collected by the listener handed to requestCommand, so nothing
// these tests check passes through the hooks.
class Hooks : public IHandlerHooks {
public:
    void onMessage(const nv::message&) override {}
    void onUnmatchedReply(uint32_t, const nv::message&) override {}
};

// Keeps the message of each event. The cast is unchecked, so register this only where the events
// delivered are message events, as requestCommand does.
class Replies : public EventListener {
public:
    void onEvent(IEvent* event) override { got.push_back(static_cast<IMessageEvent*>(event)->getMessage()); }
    std::vector<nv::message> got;
};

// Satisfies the listener argument of Proxy::start without looking at the event; logIn waits on the
// proxy's state instead.
class Outcomes : public EventListener {
public:
    void onEvent(IEvent*) override { ++count; }
    int count = 0;
};

class MacConnectionTest : public ::testing::Test {
protected:
    // An assertion that fails here leaves before the connection exists, which is why TearDown
    // tests it for null. The station is reset first so that switches set by an earlier test do not
    // carry over.
    void SetUp() override
    {
        ASSERT_TRUE(peer.open()) << peer.error;
        ASSERT_EQ("ok", peer.command("mac reset"));
        std::string info = peer.command("mac info");
        ASSERT_EQ(0u, info.find("mac ")) << info;
        // Drops the four characters "mac " checked above and leaves the bare address, the form in
        // which connect takes it and getHost returns it.
        deviceMac = info.substr(4);
        connection = new MacConnection();
        events = new EventRecorder();
        connection->addListener(events);
    }
    void TearDown() override
    {
        // The proxy and looper work on the connection, so they go before it is closed. A test that
        // has already ended its session loses nothing, since the second call returns at once.
        endSession();
        if (connection) {
            // The recorder is taken off before the close, so the close made by the teardown is not
            // recorded.
            connection->removeListener(events);
            if (connection->isOpen())
                connection->close(false, string());
        }
        connection = nullptr;
        pumpFor(50);
    }

    // Success leaves exactly one event, with state 1, in the recorder; later checks for one event
    // mean that nothing has ended the session since. A failed assertion returns from this helper
    // alone, so each caller has to look at HasFatalFailure before going on.
    void connectUp()
    {
        connection->connect(string(deviceMac.c_str()), 0);
        ASSERT_TRUE(pumpUntil([&] { return !events->events.empty(); }, 5000));
        ASSERT_EQ(1u, events->events[0].state) << events->events[0].text;
        ASSERT_EQ("ok", peer.command("mac clear"));
    }

    // Looks at the last event, not the first, because a session that was up has its connect event
    // (state 1) in front of the closing one (state 0).
    bool closed(unsigned boundMs)
    {
        return pumpUntil([&] { return !events->events.empty() && events->events.back().state == 0; }, boundMs);
    }

    // Reads the station's log anew at each call. With the default of -1 entries of every type are
    // returned, otherwise those of the one type, in the order of the log.
    std::vector<Seen> seen(int type = -1)
    {
        std::vector<Seen> out;
        std::string answer = peer.command("mac log");
        // Entries are found by the blank in front of them. The search starts at offset 4, so what
        // stands before the first blank from there on is not read as an entry.
        size_t at = answer.find(' ', 4);
        while (at != std::string::npos) {
            Seen s = {};
            char where = 0;
            // An entry such as "1:1450:1450:2031:L" gives type 1, sequence 1450, length 1450, 2031
            // ms and a limited broadcast. Unless all five fields convert, the entry is left out,
            // so a malformed one shows up as a wrong count in the test.
            if (sscanf(answer.c_str() + at + 1, "%u:%u:%zu:%llu:%c", &s.type, &s.sequence, &s.length, &s.ms, &where) ==
                5) {
                s.limited = where == 'L';
                if (type < 0 || s.type == static_cast<unsigned>(type))
                    out.push_back(s);
            }
            at = answer.find(' ', at + 1);
        }
        return out;
    }

    // The stream as the station has put it together so far, sent back as hex after "bytes ". Any
    // other answer gives an empty result, which a caller can't tell from nothing having arrived.
    Bytes stationReceived()
    {
        std::string answer = peer.command("mac received");
        return answer.compare(0, 6, "bytes ") == 0 ? peerUnhex(answer.substr(6)) : Bytes();
    }

    // Asks the station again on each pass until it has at least n bytes. More than n also passes,
    // so the tests compare the content afterwards. n counts framed bytes, not payload.
    bool stationReceives(size_t n, unsigned boundMs = 10000)
    {
        return pumpUntil([&] { return stationReceived().size() >= n; }, boundMs);
    }

    // Waits for our side to hold no unacknowledged segment. This is a separate condition from
    // stationReceives: when an acknowledgement is dropped, the station has the bytes while the
    // segment is still kept here for resending.
    bool allAcked()
    {
        return pumpUntil([&] { return connection->getLink().getSegments().empty(); }, 5000);
    }

    void write(const Bytes& payload, uint8_t channel = 6)
    {
        connection->write(channel, payload.data(), static_cast<uint32_t>(payload.size()));
    }

    // Connects and logs in as "admin" with the scripted peer's secure side
    // (`kind`: "ec" or "chap") at the other end of the relay; answers
    // whether the session was established. Skips where the peer has none.
    bool logIn(const char* kind)
    {
        // A refusal of this first command is taken to mean that the peer has no secure side, and
        // is reported through skipped; any later refusal is a plain false, which the tests treat
        // as a failure.
        if (peer.command(std::string("set login ") + kind) != "ok") {
            skipped = true;
            return false;
        }
        if (peer.command("user admin secret") != "ok")
            return false;
        // The relay needs the port the scripted peer listens on, so listening comes first, and
        // both are in place before the session starts. Port 0 means that the peer could not
        // listen.
        uint16_t port = peer.listen();
        if (!port || peer.command("mac relay " + std::to_string(port)) != "ok")
            return false;
        connectUp();
        if (HasFatalFailure())
            return false;
        // From here on there is something to undo: the saved host is what tells endSession to do
        // its work. It has to be in place before the proxy and looper are set up, as their timers
        // run on it.
        previousHost = setRoutingHost(&timers);
        proxy = new Proxy(getLooper(), connection);
        getLooper()->setProxy(proxy);
        handler = createHandler(new Hooks(), IHandler::NO_HANDLER);
        Reference<Outcomes> outcomes(new Outcomes());
        proxy->start(string("admin"), string("secret"), outcomes);
        return pumpUntil([&] { return proxy->getState() == Proxy::ESTABLISHED; }, 10000);
    }

    // A request of the session carrying `mark` and a text of `length`
    // bytes; the replies that came within the bound.
    std::vector<nv::message> request(uint32_t mark, size_t length)
    {
        Reference<Replies> replies(new Replies());
        nv::message m;
        m.setU32(PROBE_REQUEST_MARK | nv::FIELD_U32, mark);
        m.setString(PROBE_REQUEST_TEXT | nv::FIELD_STRING, string(std::string(length, 'm').c_str()));
        handler->requestCommand(0x10004, 3, m, replies, 20000);
        // Stops at the first reply, so a later one is not in the result. When none comes within
        // ten seconds the result is empty, and the callers' check for exactly one reply fails.
        pumpUntil([&] { return !replies->got.empty(); }, 10000);
        return replies->got;
    }

    // Undoes logIn in the order of use: the handler, then the looper, then the proxy, and the
    // routing host last, so that it is still installed while the others are taken down. May be
    // called at any time and more than once; without a saved host it does nothing.
    void endSession()
    {
        if (!previousHost)
            return;
        handler = nullptr;
        destroyLooper();
        proxy = nullptr;
        setRoutingHost(previousHost);
        previousHost = nullptr;
    }

    PeerClient peer;
    std::string deviceMac;
    Reference<MacConnection> connection;
    Reference<EventRecorder> events;
    // The secure session of logIn.
    TimerRoutingHost timers;
    // The host that was installed before logIn; null means that there is no session to take down.
    IRoutingHost* previousHost = nullptr;
    Reference<Proxy> proxy;
    Reference<IHandler> handler;
    // Set by logIn for the test to act on: GTEST_SKIP returns from the function it stands in, so
    // inside the helper it would not end the test body.
    bool skipped = false;
};

TEST_F(MacConnectionTest, SessionStartConnects)
{
    connectUp();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ("", events->events[0].text);
    EXPECT_TRUE(connection->isOpen());
    EXPECT_EQ(string(deviceMac.c_str()), connection->getHost());
    EXPECT_EQ(20561u, connection->getPort());
    EXPECT_EQ(1u, connection->getLink().getAdapters().size()) << "the veth end is the only adapter";
    // The blank after the 1 is part of the check: without it "accepted 10" would match too.
    EXPECT_NE(std::string::npos, peer.command("mac state").find("accepted 1 "));
    // Goes on pumping after the connect so that a second, unwanted event would have time to show.
    pumpFor(300);
    EXPECT_EQ(1u, events->events.size());
}

TEST_F(MacConnectionTest, UnansweredStartsGoByLimitedThenDirectedBroadcast)
{
    ASSERT_EQ("ok", peer.command("mac set ignore 3"));
    // Connects directly, not through connectUp, which sends "mac clear" before it returns; the
    // starts themselves are what is read from the log here.
    connection->connect(string(deviceMac.c_str()), 0);
    ASSERT_TRUE(pumpUntil([&] { return !events->events.empty(); }, 5000));
    EXPECT_EQ(1u, events->events[0].state);
    std::vector<Seen> starts = seen(0);
    // Three starts ignored and the fourth answered. Entries 0 and 2 must be limited broadcasts, 1
    // and 3 directed ones, each at least 80 ms after the one before.
    ASSERT_EQ(4u, starts.size());
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(i % 2 == 0, starts[i].limited) << i;
        if (i) {
            EXPECT_GE(starts[i].ms - starts[i - 1].ms, 80u) << i;
        }
    }
}

TEST_F(MacConnectionTest, NobodyAnsweringEndsInCouldNotConnect)
{
    // Far more than the ten starts a connect makes, so not one of them is answered.
    ASSERT_EQ("ok", peer.command("mac set ignore 1000"));
    DWORD start = GetTickCount();
    connection->connect(string(deviceMac.c_str()), 0);
    ASSERT_TRUE(closed(10000));
    ASSERT_EQ(1u, events->events.size());
    EXPECT_EQ("Could not connect", events->events[0].text);
    // Shows that the passes are spaced out and not sent in one burst: 900 ms over ten starts is 90
    // ms each on average. The unsigned difference stays right when the tick count wraps.
    EXPECT_GE(GetTickCount() - start, 900u);
    EXPECT_FALSE(connection->isOpen());
    std::vector<Seen> starts = seen(0);
    ASSERT_EQ(10u, starts.size()) << "ten passes over the one adapter";
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_EQ(i % 2 == 0, starts[i].limited) << i;
}

TEST_F(MacConnectionTest, LongWriteGoesOutInFullSegmentsAckedInOrder)
{
    connectUp();
    ASSERT_FALSE(HasFatalFailure());
    Bytes payload = pattern(3000, 3);
    write(payload);
    // The 3000 bytes are 3024 with their frame headers, and the segments are cut from that stream
    // without regard to frames: 1450 + 1450 + 124, starting at 0, 1450 and 2900. Exactly three
    // entries also means that nothing was resent.
    ASSERT_TRUE(stationReceives(3024));
    ASSERT_TRUE(allAcked());
    EXPECT_EQ(framed(6, payload), stationReceived());
    std::vector<Seen> data = seen(1);
    ASSERT_EQ(3u, data.size());
    EXPECT_EQ(0u, data[0].sequence);
    EXPECT_EQ(1450u, data[0].length);
    EXPECT_EQ(1450u, data[1].sequence);
    EXPECT_EQ(1450u, data[1].length);
    EXPECT_EQ(2900u, data[2].sequence);
    EXPECT_EQ(124u, data[2].length);
    EXPECT_TRUE(data[0].limited);
    EXPECT_EQ(3024u, connection->getLink().getSendSeq());
}

TEST_F(MacConnectionTest, LostAcknowledgementIsMadeGoodByAResend)
{
    connectUp();
    ASSERT_FALSE(HasFatalFailure());
    // The data arrives but its acknowledgement does not, so the sender has to repeat a segment the
    // station already has. The station must then show two datagrams with the same sequence but a
    // single copy in the stream.
    ASSERT_EQ("ok", peer.command("mac set dropacks 1"));
    Bytes payload = pattern(100, 9);
    write(payload);
    ASSERT_TRUE(stationReceives(102));
    ASSERT_TRUE(allAcked());
    std::vector<Seen> data = seen(1);
    ASSERT_EQ(2u, data.size());
    EXPECT_EQ(data[0].sequence, data[1].sequence);
    EXPECT_EQ(102u, data[1].length);
    unsigned long long gap = data[1].ms - data[0].ms;
    // The lower bound rules out an immediate repeat, the upper one a resend that is far too late.
    EXPECT_GE(gap, 80u);
    EXPECT_LT(gap, 1000u);
    EXPECT_EQ(framed(6, payload), stationReceived()) << "the resent copy is not taken twice";
    EXPECT_EQ(1u, events->events.size());
}

TEST_F(MacConnectionTest, TooManyResendsTimeOut)
{
    connectUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ("ok", peer.command("mac set noack 1"));
    DWORD start = GetTickCount();
    write(pattern(10));
    ASSERT_TRUE(closed(15000));
    EXPECT_EQ("timed out", events->events.back().text);
    // Thirty resends in no less than 2500 ms are a little over 83 ms apiece, so the limit can't be
    // reached by a quick burst.
    EXPECT_GE(GetTickCount() - start, 2500u);
    EXPECT_FALSE(connection->isOpen());
    EXPECT_EQ(31u, seen(1).size()) << "the segment and thirty resends";
}

// However the station loses, repeats or reorders our datagrams, the stream
// arrives whole and in order.
class MacConnectionMishaps : public MacConnectionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MacConnectionMishaps, StreamArrivesWholeAndInOrder)
{
    connectUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ("ok", peer.command(std::string("mac set ") + GetParam()));
    Bytes expect;
    for (int k = 0; k < 5; ++k) {
        // The parts are 1000, 1300, 1600, 1900 and 2200 bytes, most of them longer than one
        // segment before framing, so that a mishap can fall inside a frame as well as between two.
        Bytes part = pattern(1000 + 300 * k, static_cast<uint8_t>(k));
        write(part);
        Bytes f = framed(6, part);
        expect.insert(expect.end(), f.begin(), f.end());
        pumpFor(5); // each write's pump puts one more segment in flight
    }
    ASSERT_TRUE(stationReceives(expect.size()));
    EXPECT_TRUE(allAcked());
    EXPECT_EQ(expect, stationReceived());
    // Still just the connect event: the mishaps were repaired without the session ending.
    EXPECT_EQ(1u, events->events.size());
}

INSTANTIATE_TEST_SUITE_P(Switches, MacConnectionMishaps, ::testing::Values("dropdata 2", "duplicate 3", "reorder 2"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may not hold a blank, so the switch's name alone is
                             // used: "dropdata 2" becomes "dropdata". Two values of the same
                             // switch would therefore clash.
                             return std::string(info.param).substr(0, std::string(info.param).find(' '));
                         });

// The station's own segments: the first is lost on the way, the two after
// it arrive from the future and are dropped, the station's resend brings all
// three in order.
TEST_F(MacConnectionTest, DeviceStreamArrivesThroughItsResends)
{
    connectUp();
    ASSERT_FALSE(HasFatalFailure());
    FrameRecorder frames;
    connection->addChannelListener(6, &frames);
    ASSERT_EQ("ok", peer.command("mac set lose 1"));
    Bytes payload = pattern(3500, 5);
    ASSERT_EQ("ok", peer.command("mac send " + peerHex(framed(6, payload))));
    ASSERT_TRUE(pumpUntil([&] { return frames.joined().size() >= payload.size(); }, 5000));
    EXPECT_EQ(payload, frames.joined());
    // The receive sequence counts the framed bytes, once each, however often the station had to
    // send them.
    EXPECT_EQ(framed(6, payload).size(), connection->getLink().getRecvSeq());
    EXPECT_NE(std::string::npos, peer.command("mac state").find("waiting 0"));
    connection->removeChannelListener(6, &frames);
}

TEST_F(MacConnectionTest, GracefulCloseWaitsForTheAcknowledgement)
{
    connectUp();
    ASSERT_FALSE(HasFatalFailure());
    // With the first acknowledgement lost, the data is still outstanding when close is called, so
    // the close has to last through a resend.
    ASSERT_EQ("ok", peer.command("mac set dropacks 1"));
    Bytes payload = pattern(500, 1);
    write(payload);
    connection->close(true, string("bye"));
    // The graceful close has returned, yet no closing event is there: it follows once the
    // outstanding data is acknowledged.
    EXPECT_EQ(1u, events->events.size());
    write(pattern(20)); // dropped: the connection is closing
    ASSERT_TRUE(closed(5000));
    EXPECT_EQ("", events->events.back().text);
    // Holds the first payload alone, which also proves that the 20 bytes written after the close
    // did not go out.
    EXPECT_EQ(framed(6, payload), stationReceived());
    EXPECT_FALSE(connection->isOpen());
}

TEST_F(MacConnectionTest, HandOverStateNamesTheSession)
{
    connectUp();
    ASSERT_FALSE(HasFatalFailure());
    nv::message state = connection->saveState();
    EXPECT_TRUE(state.getBool(0x00000004, false));
    EXPECT_EQ(connection->getSocket(), state.getU64(0x10000003, 0));
    EXPECT_EQ(string(deviceMac.c_str()), state.getString(0x20000001, string()));
    const char* texts[4] = {};
    // Passing false only describes the session. The hand-over test below passes true, after which
    // the connection is no longer open.
    connection->describeState(texts, false);
    EXPECT_STREQ("macrfile", texts[0]);
    char expect[64];
    // The second text is the socket, two zeros and the session id, separated by commas. The socket
    // is printed as a 64-bit number so that no part of the handle is cut off.
    snprintf(expect, sizeof expect, "%lld,0,0,%d", static_cast<long long>(connection->getSocket()),
             static_cast<int>(connection->getLink().getSessionId()));
    EXPECT_STREQ(expect, texts[1]);
    EXPECT_STREQ("srcaddr", texts[2]);
    EXPECT_STREQ(connection->getLink().getAdapterMac().toString().c_str(), texts[3]);
}

// A session handed over goes on in another connection object with the same
// socket and sequence numbers; the old one lets go without closing.
TEST_F(MacConnectionTest, HandedOverSessionGoesOnInAnotherConnection)
{
    connectUp();
    ASSERT_FALSE(HasFatalFailure());
    Bytes first = pattern(200, 2);
    write(first);
    ASSERT_TRUE(stationReceives(202));
    ASSERT_TRUE(allAcked());
    uint64_t socket = connection->getSocket();
    // Has to be taken before describeState is called with true, which makes this object let go of
    // the session.
    nv::message state = connection->saveState();
    const char* texts[4] = {};
    connection->describeState(texts, true);
    EXPECT_FALSE(connection->isOpen());

    // Builds the connection from the saved state and makes it the program's current one, which
    // getConnection then returns; releaseConnection at the end undoes that.
    IConnection* next = createConnection(state);
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(next, getConnection());
    EXPECT_TRUE(next->isOpen());
    EXPECT_EQ(string(deviceMac.c_str()), next->getHost());
    EXPECT_EQ(20561u, next->getPort());
    const char* described[4] = {};
    next->describeState(described, false);
    EXPECT_EQ(0, strncmp(described[1], std::to_string(socket).c_str(), std::to_string(socket).size()))
        << "the whole handle, in both builds: " << described[1];
    Bytes second = pattern(300, 4);
    next->write(6, second.data(), static_cast<uint32_t>(second.size()));
    // 200 and 300 bytes are 202 and 304 when framed, 506 in all. The station puts both in one
    // stream, which works only if the new object goes on at the old one's sequence number.
    ASSERT_TRUE(stationReceives(202 + 304));
    Bytes expect = framed(6, first);
    Bytes more = framed(6, second);
    expect.insert(expect.end(), more.begin(), more.end());
    EXPECT_EQ(expect, stationReceived());

    FrameRecorder frames;
    next->addChannelListener(6, &frames);
    Bytes reply = pattern(50, 8);
    ASSERT_EQ("ok", peer.command("mac send " + peerHex(framed(6, reply))));
    EXPECT_TRUE(pumpUntil([&] { return frames.joined().size() >= reply.size(); }, 5000));
    EXPECT_EQ(reply, frames.joined());
    next->removeChannelListener(6, &frames);
    next->close(false, string());
    releaseConnection();
    EXPECT_EQ(1u, events->events.size()) << "the old connection reports nothing";
}

// A handle that does not fit the build's socket type is no socket, not a
// shortened one.
TEST_F(MacConnectionTest, HandleBeyondTheBuildsSocketTypeIsNoSocket)
{
    if (sizeof(SOCKET) == 8)
        GTEST_SKIP() << "every 64-bit value is a handle in this build";
    nv::message state;
    state.setBool(0x00000004, true);
    // The value is 0x100000005. Cut to 32 bits it would be 5, a plausible handle, and the
    // connection would wrongly appear open.
    state.setU64(0x10000003, 0x100000000ull | 5);
    connection->attach(state);
    EXPECT_FALSE(connection->isOpen());
}

// What rides on the stream: the station relays it to the scripted peer, which
// answers a request in the plain form exactly as over TCP.
TEST_F(MacConnectionTest, RequestAndReplyThroughTheScriptedPeer)
{
    uint16_t port = peer.listen();
    ASSERT_NE(0, port) << "the scripted peer is not reachable";
    ASSERT_EQ("ok", peer.command("mac relay " + std::to_string(port)));
    connectUp();
    ASSERT_FALSE(HasFatalFailure());
    FrameRecorder frames;
    connection->addChannelListener(6, &frames);

    nv::message request;
    vector<uint32_t> to, from;
    to.add(3);
    from.add(7);
    request.setU32Array(routeKey(SYS_TO), to);
    request.setU32Array(routeKey(SYS_FROM), from);
    request.setU32(SYS_REQID | nv::FIELD_U32, 41);
    request.setU32(SYS_CMD | nv::FIELD_U32, 0x10004);
    request.setBool(SYS_REPLYEXP | nv::FIELD_BOOL, true);
    vector<unsigned char> m2 = request.flatten();
    // The plain form is the flattened message behind its length in four bytes, lowest first: 300
    // bytes would start with 2C 01 00 00.
    Bytes plain = {static_cast<uint8_t>(m2.size()), static_cast<uint8_t>(m2.size() >> 8),
                   static_cast<uint8_t>(m2.size() >> 16), static_cast<uint8_t>(m2.size() >> 24)};
    plain.insert(plain.end(), m2.begin(), m2.end());
    write(plain);

    // The reply may come in pieces, so it takes two waits: for the four length bytes, then for as
    // many bytes as they announce.
    ASSERT_TRUE(pumpUntil([&] { return frames.joined().size() >= 4; }, 10000));
    Bytes answer = frames.joined();
    // The top byte is widened before the shift, since as an int a value of 128 or more would be
    // shifted into the sign bit.
    size_t length = answer[0] | (answer[1] << 8) | (answer[2] << 16) | (size_t(answer[3]) << 24);
    ASSERT_TRUE(pumpUntil([&] { return frames.joined().size() >= 4 + length; }, 10000));
    answer = frames.joined();
    nv::message reply;
    ASSERT_TRUE(reply.unflatten(answer.data() + 4, static_cast<uint32_t>(length)));
    EXPECT_EQ(41u, reply.getU32(SYS_REQID | nv::FIELD_U32, 0));
    EXPECT_EQ(1u, reply.getU32(SYS_STATUS | nv::FIELD_U32, 0));
    vector<uint32_t> back = reply.getU32Array(routeKey(SYS_TO));
    ASSERT_EQ(1u, back.size());
    // The reply goes back to 7, the sender named in the request, and carries the request's id 41.
    EXPECT_EQ(7u, back[0]);
    connection->removeChannelListener(6, &frames);
}

// The secure login and a sealed request over this transport, with the
// scripted peer's secure side at the other end of the relay.
class MacSecureLogin : public MacConnectionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MacSecureLogin, LoginAndRequestThroughTheScriptedPeer)
{
    const bool established = logIn(GetParam());
    if (skipped)
        GTEST_SKIP() << "the scripted peer has no secure side";
    ASSERT_TRUE(established);
    // 3000 characters do not fit one 1450-byte segment, so the sealed request has to be put
    // together from several.
    std::vector<nv::message> replies = request(77, 3000);
    endSession();
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ(1u, replies[0].getU32(SYS_STATUS | nv::FIELD_U32, 0));
    // What the device opened is what was sealed, 3000 bytes and all.
    std::vector<Bytes> opened = peer.messages();
    ASSERT_EQ(1u, opened.size());
    nv::message got;
    ASSERT_TRUE(got.unflatten(opened[0].data(), static_cast<uint32_t>(opened[0].size())));
    EXPECT_EQ(77u, got.getU32(PROBE_REQUEST_MARK | nv::FIELD_U32, 0));
    EXPECT_EQ(3000u, got.getString(PROBE_REQUEST_TEXT | nv::FIELD_STRING, string()).length());
    EXPECT_EQ(1u, events->events.size()) << "the session stayed up";
}

INSTANTIATE_TEST_SUITE_P(BothLogins, MacSecureLogin, ::testing::Values("ec", "chap"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// "Open In New Window" over this transport: the logged-in session goes to a
// child process with the socket, both MAC addresses, the session id, both
// sequence numbers and the session's keys. The child goes on in the same
// session (the device opens its request with the keys of our login, and no
// second session start or login happens), while this side lets go of its
// handle as the loader does after a hand-over.
TEST_F(MacConnectionTest, LoggedInSessionGoesOnInAChildProcess)
{
#ifndef ZV_MAC_HAND_OVER_PROBE
    GTEST_SKIP() << "no child probe in this build";
#else
    const bool established = logIn("ec");
    if (skipped)
        GTEST_SKIP() << "the scripted peer has no secure side";
    ASSERT_TRUE(established);
    // A request of our own first: the child takes over sequence numbers
    // and a session well past their start.
    std::vector<nv::message> ours = request(1, 1800);
    ASSERT_EQ(1u, ours.size());
    ASSERT_TRUE(allAcked());
    // Sequence numbers of zero would let a child that starts counting afresh pass unnoticed, so
    // both directions must have moved.
    ASSERT_NE(0u, connection->getLink().getSendSeq());
    ASSERT_NE(0u, connection->getLink().getRecvSeq());
    const size_t startsBefore = seen(0).size();
    const std::string stateBefore = peer.command("mac state");
    // Keeps what the station reports up to " ignored"; the count behind that word may change
    // during the hand-over, the part before it may not.
    const std::string acceptedBefore = stateBefore.substr(0, stateBefore.find(" ignored"));

    nv::message params;
    // Both states are saved while the session is still live here. The mark 2 is what the child
    // puts in its own request, which tells it from ours with mark 1.
    params.setMessage(PARAM_CONNECTION, connection->saveState());
    params.setMessage(PARAM_CRYPTO, proxy->saveState());
    params.setU32(PROBE_MARK, 2);

    // The child cannot outlive this test (the job ends with this process);
    // its output goes to a file.
    static HANDLE job = nullptr;
    // A process started from inside a job joins it too, so putting this process in covers the
    // child. Being static, the job is made once even when the test is repeated.
    if (!job) {
        job = createKillOnCloseJob();
        AssignProcessToJobObject(job, GetCurrentProcess());
    }
    const ProcessFolder scratch("mac-hand-over");
    const std::string outputPath = scratch.at("child.txt");
    // The handle must be inheritable for the child to write through it, and the file is opened
    // shared so that it can be read here while the child still has it open.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE output = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, output);
    HANDLE savedOut = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE savedErr = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, output);
    SetStdHandle(STD_ERROR_HANDLE, output);
    const std::string probe = ZV_MAC_HAND_OVER_PROBE;
    const bool started = handOverToProgram(probe.c_str(), params);
    // Put back before the result is checked: a failed assertion returns at once and would leave
    // this process printing into the child's file.
    SetStdHandle(STD_OUTPUT_HANDLE, savedOut);
    SetStdHandle(STD_ERROR_HANDLE, savedErr);
    CloseHandle(output);
    ASSERT_TRUE(started);

    // This side as the loader after the hand-over: its own handle only.
    connection->close(false, string());
    endSession();

    std::string text;
    const bool answered = pumpUntil(
        [&] {
            text = wholeFile(outputPath);
            // The probe prints "reply " whether or not an answer came, so this ends early in both
            // cases; the "came status 1" check below tells them apart. The probe waits at most 18
            // s for its answer, well inside the 30 s here.
            return text.find("reply ") != std::string::npos;
        },
        30000);
    DeleteFileA(outputPath.c_str());
    ASSERT_TRUE(answered) << text;
    EXPECT_NE(std::string::npos, text.find("resumed")) << text;
    EXPECT_NE(std::string::npos, text.find("reply came status 1")) << text;
    EXPECT_EQ(std::string::npos, text.find("ERROR: ")) << text;

    // The device opened both requests in the one session: ours, then the
    // child's, 2000 bytes and all.
    std::vector<Bytes> opened = peer.messages();
    ASSERT_EQ(2u, opened.size());
    nv::message got;
    ASSERT_TRUE(got.unflatten(opened[1].data(), static_cast<uint32_t>(opened[1].size())));
    EXPECT_EQ(2u, got.getU32(PROBE_REQUEST_MARK | nv::FIELD_U32, 0));
    EXPECT_EQ(2000u, got.getString(PROBE_REQUEST_TEXT | nv::FIELD_STRING, string()).length());
    EXPECT_EQ(startsBefore, seen(0).size()) << "the child starts no session of its own";
    // The match must be at position 0, and " ignored" is put back on so that a longer number can't
    // pass: "accepted 1" alone would also match "accepted 12".
    EXPECT_EQ(0u, peer.command("mac state").find(acceptedBefore + " ignored")) << "the station accepted no new session";
#endif
}

} // namespace

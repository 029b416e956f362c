/*
 * Drives TcpConnection over loopback against a scripted peer, and checks both the bytes the peer
 * received and the events and frames that recorders on this side were told of. Outcomes arrive
 * through the message loop, so a test acts, pumps with pumpFor or pumpUntil, and then looks at its
 * recorders; peer.wait does the same job for what the peer has counted. In the recorded events
 * state 1 means connected and state 0 means ended, with the reason in text. Some tests swap
 * process-wide hooks, for address lookup, crash reports or window creation, and must put the
 * former ones back. The last part covers connections that need no peer and the peer's plain
 * byte-counting port.
 */
#include <gtest/gtest.h>

#include <stdio.h>

#include "api/connection/address_resolver.h"
#include "api/connection/crash_report_socket.h"
#include "api/connection/frame_writer.h"
#include "api/connection/mac_connection.h"
#include "tests/net_connection/connection_fixture.h"

namespace {

// Builds the expected wire bytes with the same appendFrames that the includes supply, so a test
// using it checks that queued data arrives whole and in order. The frame layout itself is spelled
// out by hand in SixHundredBytesGoOutAsThreeFrames.
std::vector<uint8_t> framesOf(uint8_t channel, const std::vector<uint8_t>& payload)
{
    vector<unsigned char> out;
    appendFrames(out, channel, payload.data(), static_cast<uint32_t>(payload.size()));
    return std::vector<uint8_t>(out.begin(), out.end());
}

// A port on 127.0.0.1 where nothing listens: bound, so nobody else takes it
// while the test runs, but never listening.
class RefusingPort {
public:
    RefusingPort() : s(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP))
    {
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // sin_port is still zero here, so the system picks a free port; getsockname below reads
        // back which one it was.
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        int n = sizeof a;
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    // The port stays reserved as long as the object lives, so it must outlive the connect attempt
    // that is meant to be refused.
    ~RefusingPort() { closesocket(s); }
    SOCKET s;
    uint16_t port;
};

TEST_F(ConnectionTest, ConnectsAndReportsItOnce)
{
    uint16_t port = peer.listen();
    ASSERT_NE(0, port);
    connectTo("127.0.0.1", port);
    ASSERT_TRUE(connected());
    EXPECT_EQ("", events->events[0].text);
    EXPECT_TRUE(connection->isOpen());
    EXPECT_EQ(string("127.0.0.1"), connection->getHost());
    EXPECT_EQ(port, connection->getPort());
    // A repeated connected event would come from the message loop, so the loop gets time to
    // deliver one before the count is checked again.
    pumpFor(200);
    EXPECT_EQ(1u, events->events.size());
}

TEST_F(ConnectionTest, SixHundredBytesGoOutAsThreeFrames)
{
    uint16_t port = peer.listen();
    connectTo("127.0.0.1", port);
    ASSERT_TRUE(connected());
    std::vector<uint8_t> payload = pattern(600);
    connection->write(6, payload.data(), 600);
    // 600 bytes split into 255 + 255 + 90, and each frame has a two-byte header: 600 + 3 * 2 =
    // 606.
    ASSERT_EQ(606u, peer.wait("bytes", 606, 5000));
    // A header is the payload length, then the channel. Only the first frame names channel 6; the
    // two that continue it carry 0xFF instead.
    std::vector<uint8_t> expect = {255, 6};
    expect.insert(expect.end(), payload.begin(), payload.begin() + 255);
    expect.insert(expect.end(), {255, 0xFF});
    expect.insert(expect.end(), payload.begin() + 255, payload.begin() + 510);
    expect.insert(expect.end(), {90, 0xFF});
    expect.insert(expect.end(), payload.begin() + 510, payload.end());
    EXPECT_EQ(expect, peer.received());
}

// However the peer's bytes are cut into segments, the listeners see the same
// frames: 600 bytes on channel 6 (three frames), then 10 on channel 2, and
// nothing for channel 3, which has no listener.
TEST_F(ConnectionTest, FramesReassembleHoweverTheyArrive)
{
    struct Case {
        const char* delivery;
        const char* split;
    } cases[] = {{"normal", "7"}, {"coalesce", "7"}, {"split", "3"}, {"split", "256"}, {"drip", "1"}};
    // The peer's link count runs on across the cases, so each round waits for one more than the
    // rounds before it made.
    size_t links = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivery);
        // Each case starts with a fresh connection and recorder, so that the frame count and the
        // event list begin at zero.
        connection = new TcpConnection();
        events = new EventRecorder();
        connection->addListener(events);
        Reference<FrameRecorder> six(new FrameRecorder()), two(new FrameRecorder());
        connection->addChannelListener(6, six);
        connection->addChannelListener(2, two);
        uint16_t port = peer.listen();
        connectTo("127.0.0.1", port);
        ASSERT_TRUE(connected());
        ASSERT_EQ(links + 1, peer.wait("links", links + 1, 5000));
        ++links;
        ASSERT_TRUE(peer.set("delivery", c.delivery));
        ASSERT_TRUE(peer.set("split", c.split));
        ASSERT_TRUE(peer.set("pause", "1"));
        std::vector<uint8_t> big = pattern(600, 1), small = pattern(10, 2);
        ASSERT_TRUE(peer.send(6, big));
        ASSERT_TRUE(peer.send(3, pattern(5)));
        ASSERT_TRUE(peer.send(2, small));
        // Channel 2 was sent last on the one stream, so once its frame is here the three frames of
        // channel 6 must be too, and they can be checked without another wait.
        ASSERT_TRUE(pumpUntil([&] { return two->frames.size() == 1; }, 15000));
        ASSERT_EQ(3u, six->frames.size());
        // Listeners see the header's channel byte as it came: 6 on the first frame and 0xFF on the
        // continuations, although all three reach the listener of channel 6.
        EXPECT_EQ(6u, six->frames[0].channelByte);
        EXPECT_EQ(0xFFu, six->frames[1].channelByte);
        EXPECT_EQ(0xFFu, six->frames[2].channelByte);
        EXPECT_EQ(big, six->joined());
        EXPECT_EQ(small, two->joined());
        // Three frames for channel 6 and one for channel 2. The frame for channel 3, which has no
        // listener, is not in the count.
        EXPECT_EQ(4u, connection->getFrameCount());
        connection->removeChannelListener(6, six);
        connection->removeChannelListener(2, two);
        connection->close(false, string());
        // The next case connects before it chooses its own delivery, so its link has to come up
        // under the normal one.
        ASSERT_TRUE(peer.set("delivery", "normal"));
    }
}

TEST_F(ConnectionTest, RefusedPortEndsInConnectionRefused)
{
    RefusingPort refusing;
    connectTo("127.0.0.1", refusing.port);
    ASSERT_EQ(1u, events->events.size());
    EXPECT_EQ(0u, events->events[0].state);
    EXPECT_EQ("connection refused", events->events[0].text);
    EXPECT_FALSE(connection->isOpen());
    // Leaves time for a second closed event, which would be an error: a failed connect is reported
    // once.
    pumpFor(200);
    EXPECT_EQ(1u, events->events.size());
}

TEST_F(ConnectionTest, UnresolvableNameEndsInCouldNotResolve)
{
    connectTo("no-such-device.invalid", 8291, 60000);
    ASSERT_EQ(1u, events->events.size());
    EXPECT_EQ(0u, events->events[0].state);
    EXPECT_EQ("could not resolve no-such-device.invalid", events->events[0].text);
}

TEST_F(ConnectionTest, PendingConnectTimesOutAfterTenSeconds)
{
    // The connect to this port has to stay pending. If it were accepted or refused, the event
    // would come early and with another text.
    uint16_t port = peer.fullPort();
    ASSERT_NE(0, port);
    DWORD start = GetTickCount();
    // The 30 second limit leaves ample room for the connection's own ten second time-out to end
    // the attempt first.
    connectTo("127.0.0.1", port, 30000);
    ASSERT_EQ(1u, events->events.size());
    EXPECT_EQ(0u, events->events[0].state);
    EXPECT_EQ("connection timed out", events->events[0].text);
    // Not before the time-out: an earlier end would be some other failure.
    EXPECT_GE(events->events[0].at - start, 9500u);
}

// Addresses that no name service here gives: the test lists them itself.
std::vector<uint16_t> listedPorts;

// Where and how the last lookup was asked for.
DWORD resolvedOn;
// -1 stands for a lookup that was given no hints, or for none made yet.
int resolvedFlags;

// Takes the place of getaddrinfo: it ignores the name and service and answers with one loopback
// entry for each listed port. It also notes the calling thread and the hint flags, by which a test
// can tell a direct conversion from a lookup on another thread.
int listedResolve(const char*, const char*, const addrinfo* hints, addrinfo** result)
{
    resolvedOn = GetCurrentThreadId();
    resolvedFlags = hints ? hints->ai_flags : -1;
    addrinfo* head = nullptr;
    // Entries are put in front of the list, so the ports are walked backwards to keep their order:
    // for {A, B}, B is linked first and A then goes ahead of it. The connection therefore meets A
    // first.
    for (auto it = listedPorts.rbegin(); it != listedPorts.rend(); ++it) {
        addrinfo* entry = new addrinfo();
        // Allocated as a sockaddr_in, and listedFree casts back to that type before deleting. The
        // two must change together.
        sockaddr_in* a = new sockaddr_in();
        a->sin_family = AF_INET;
        a->sin_port = htons(*it);
        a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        entry->ai_family = AF_INET;
        entry->ai_socktype = SOCK_STREAM;
        entry->ai_protocol = IPPROTO_TCP;
        entry->ai_addrlen = sizeof *a;
        entry->ai_addr = reinterpret_cast<sockaddr*>(a);
        entry->ai_next = head;
        head = entry;
    }
    *result = head;
    // As with getaddrinfo, zero is success. An empty port list gives a null result and a nonzero
    // code, which is a failed lookup.
    return head ? 0 : 1;
}

// Frees what listedResolve allocated with new. The two are installed as a pair, because the
// system's freeaddrinfo must not be given these nodes.
void listedFree(addrinfo* list)
{
    while (list) {
        // The link is read before the entry that holds it is deleted.
        addrinfo* next = list->ai_next;
        delete reinterpret_cast<sockaddr_in*>(list->ai_addr);
        delete list;
        list = next;
    }
}

// Installs the listed lookup for the life of the object and puts the previous resolver back at the
// end, also when a failed ASSERT leaves the test early. The ports live in a global, so two of
// these at once would share the later list.
class ListedAddresses {
public:
    explicit ListedAddresses(std::vector<uint16_t> ports)
    {
        listedPorts = ports;
        previous = setAddressResolver({listedResolve, listedFree});
    }
    ~ListedAddresses() { setAddressResolver(previous); }

private:
    AddressResolver previous;
};

TEST_F(ConnectionTest, FirstAddressRefusesSecondConnectsWithOneEvent)
{
    RefusingPort refusing;
    uint16_t port = peer.listen();
    ListedAddresses listed({refusing.port, port});
    // The port given here is 0 because the listed entries bring their own. The refusal by the
    // first entry must stay silent: the one event recorded is the success of the second.
    connectTo("device", 0);
    pumpFor(300);
    ASSERT_EQ(1u, events->events.size());
    EXPECT_EQ(1u, events->events[0].state);
    EXPECT_EQ("", events->events[0].text);
    EXPECT_EQ(1u, peer.wait("links", 1, 2000));
}

// A numeric address is converted at once, without a lookup thread; a name
// is still looked up on one. Either way the outcome comes later, from the
// message loop, never from inside connect.
TEST_F(ConnectionTest, NumericAddressesNeedNoLookupThread)
{
    uint16_t port = peer.listen();
    ListedAddresses listed({port});
    struct Case {
        // The last host starts like a numeric address but is a name, so it has to go to the lookup
        // thread. The listed resolver answers "::1" with the IPv4 loopback too, so the machine
        // needs no IPv6.
        const char* host;
        bool numeric;
    } cases[] = {{"127.0.0.1", true}, {"::1", true}, {"device", false}, {"127.0.0.1.example", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        connection = new TcpConnection();
        events = new EventRecorder();
        connection->addListener(events);
        // No thread has the id 0, so a lookup that did not happen cannot pass for one made on this
        // thread.
        resolvedOn = 0;
        resolvedFlags = -1;
        connection->connect(string(c.host), port);
        // Even a numeric address, converted inside connect, must not report before connect has
        // returned.
        EXPECT_TRUE(events->events.empty());
        ASSERT_TRUE(pumpUntil([this] { return !events->events.empty(); }, 15000));
        EXPECT_EQ(1u, events->events[0].state);
        EXPECT_EQ(c.numeric, resolvedOn == GetCurrentThreadId());
        // The sign is tested first because -1 has every bit set and would otherwise look as if it
        // held AI_NUMERICHOST.
        EXPECT_EQ(c.numeric, resolvedFlags >= 0 && (resolvedFlags & AI_NUMERICHOST) != 0);
        connection->close(false, string());
    }
}

// Both addresses refuse, yet the listener hears of one failure only, after the last address has
// been tried.
TEST_F(ConnectionTest, EveryAddressRefusingEndsInOneClosedEvent)
{
    RefusingPort first, second;
    ListedAddresses listed({first.port, second.port});
    connectTo("device", 0);
    pumpFor(300);
    ASSERT_EQ(1u, events->events.size());
    EXPECT_EQ(0u, events->events[0].state);
    EXPECT_EQ("connection refused", events->events[0].text);
}

// A write made before the connection is up waits for it; a graceful close
// asked for right after still sends it all, then reports an orderly end.
TEST_F(ConnectionTest, GracefulCloseFlushesWhatWasQueuedWhileConnecting)
{
    uint16_t port = peer.listen();
    ASSERT_TRUE(peer.set("delivery", "normal"));
    connection->connect(string("127.0.0.1"), port);
    // isOpen turns true before the connected event is delivered. The wait stops in that gap, which
    // is where the write below has to be queued.
    ASSERT_TRUE(pumpUntil([this] { return connection->isOpen() || !events->events.empty(); }, 10000));
    ASSERT_TRUE(events->events.empty()); // still connecting: the write is queued
    std::vector<uint8_t> payload = pattern(3000, 5);
    connection->write(2, payload.data(), 3000);
    connection->close(true, string("user closed"));
    ASSERT_TRUE(pumpUntil([this] { return events->events.size() >= 2; }, 10000));
    EXPECT_EQ(1u, events->events[0].state);
    EXPECT_EQ(0u, events->events[1].state);
    // The text given to a graceful close is not passed on: an orderly end reports an empty reason.
    // Compare AListenerMayRemoveItselfWhileNotified, where close(false) reports its text.
    EXPECT_EQ("", events->events[1].text);
    // 3000 bytes make eleven full frames and one of 195, so 3000 + 12 * 2 = 3024 bytes are
    // expected.
    std::vector<uint8_t> expect = framesOf(2, payload);
    ASSERT_EQ(expect.size(), peer.wait("bytes", expect.size(), 5000));
    EXPECT_EQ(expect, peer.received());
    EXPECT_EQ(1u, peer.wait("closed", 1, 5000));
    EXPECT_FALSE(connection->isOpen());
    // Closed connections take no more data.
    connection->write(2, payload.data(), 10);
    // Gives a wrongly accepted write time to reach the peer; the total must not grow.
    pumpFor(100);
    EXPECT_EQ(expect.size(), peer.received().size());
}

TEST_F(ConnectionTest, GracefulCloseOfALargeQueueSendsEverything)
{
    uint16_t port = peer.listen();
    connectTo("127.0.0.1", port);
    ASSERT_TRUE(connected());
    // 400000 bytes make 1568 full frames and one of 160, or 403138 bytes with the headers. The
    // close is asked for straight after the write, so it has to wait until all of them are sent.
    std::vector<uint8_t> payload = pattern(400000, 9);
    connection->write(2, payload.data(), static_cast<uint32_t>(payload.size()));
    connection->close(true, string());
    ASSERT_TRUE(pumpUntil([this] { return events->events.size() >= 2; }, 20000));
    EXPECT_EQ("", events->events[1].text);
    std::vector<uint8_t> expect = framesOf(2, payload);
    ASSERT_EQ(expect.size(), peer.wait("bytes", expect.size(), 10000));
    EXPECT_EQ(expect, peer.received());
}

TEST_F(ConnectionTest, DataSentBeforeThePeerClosesIsDeliveredFirst)
{
    // Given the event recorder, the frame recorder also notes for each frame how many events had
    // been heard by then, which puts frames and events in one order.
    Reference<FrameRecorder> six(new FrameRecorder(events));
    connection->addChannelListener(6, six);
    uint16_t port = peer.listen();
    connectTo("127.0.0.1", port);
    ASSERT_TRUE(connected());
    ASSERT_EQ(1u, peer.wait("links", 1, 5000));
    std::vector<uint8_t> payload = pattern(20000, 3);
    ASSERT_TRUE(peer.send(6, payload));
    ASSERT_EQ("ok", peer.command("close"));
    ASSERT_TRUE(pumpUntil([this] { return events->events.size() >= 2; }, 10000));
    EXPECT_EQ(0u, events->events[1].state);
    EXPECT_EQ("peer closed connection", events->events[1].text);
    EXPECT_EQ(payload, six->joined());
    // One event before each frame means just the connected one. A frame that came after the closed
    // event would show 2.
    for (const FrameRecord& f : six->frames)
        EXPECT_EQ(1u, f.eventsBefore);
    connection->removeChannelListener(6, six);
}

TEST_F(ConnectionTest, CloseInTheMiddleOfAFrameDeliversNothingOfIt)
{
    Reference<FrameRecorder> six(new FrameRecorder(events));
    connection->addChannelListener(6, six);
    uint16_t port = peer.listen();
    connectTo("127.0.0.1", port);
    ASSERT_TRUE(connected());
    ASSERT_EQ(1u, peer.wait("links", 1, 5000));
    ASSERT_TRUE(peer.send(6, pattern(20)));
    // Unlike "close", this leaves the peer's last frame incomplete. The whole frame of 20 bytes
    // sent before it must still arrive, and the fragment must not show up as a second one.
    ASSERT_EQ("ok", peer.command("closemid"));
    ASSERT_TRUE(pumpUntil([this] { return events->events.size() >= 2; }, 10000));
    EXPECT_EQ("peer closed connection", events->events[1].text);
    ASSERT_EQ(1u, six->frames.size());
    EXPECT_EQ(pattern(20), six->frames[0].data);
    connection->removeChannelListener(6, six);
}

TEST_F(ConnectionTest, GarbageIsFramedAsItComesAndLeavesTheConnectionUsable)
{
    Reference<FrameRecorder> any(new FrameRecorder());
    // Random header bytes can name any channel, so the same recorder listens on all 256 and no
    // frame goes unseen for want of a listener.
    for (uint32_t c = 0; c < 256; ++c)
        connection->addChannelListener(c, any);
    uint16_t port = peer.listen();
    connectTo("127.0.0.1", port);
    ASSERT_TRUE(connected());
    ASSERT_EQ(1u, peer.wait("links", 1, 5000));
    std::vector<uint8_t> garbage(5000);
    // A fixed seed gives the same garbage on every run, so a failure can be repeated. The
    // arithmetic wraps at 32 bits, and the byte is taken from bits 16 to 23 because the low bits
    // of such a generator repeat quickly; the first byte is 220.
    uint32_t x = 12345;
    for (uint8_t& b : garbage) {
        x = x * 1103515245 + 12345;
        b = static_cast<uint8_t>(x >> 16);
    }
    ASSERT_TRUE(peer.sendRaw(garbage));
    // How many frames the garbage makes is not written down here, so there is no count to wait
    // for, just a fixed time.
    pumpFor(500);
    EXPECT_FALSE(any->frames.empty());
    EXPECT_TRUE(connection->isOpen());
    EXPECT_EQ(1u, events->events.size());
    connection->write(2, garbage.data(), 10);
    // Ten bytes and one header. The incoming side may be left inside an unfinished frame, but that
    // must not hold up writing.
    EXPECT_EQ(12u, peer.wait("bytes", 12, 5000));
    for (uint32_t c = 0; c < 256; ++c)
        connection->removeChannelListener(c, any);
}

TEST_F(ConnectionTest, ActivityTicksReportFramesThenQuietOnce)
{
    Reference<FrameRecorder> six(new FrameRecorder());
    connection->addChannelListener(6, six);
    Reference<LevelRecorder> levels(new LevelRecorder());
    uint16_t port = peer.listen();
    connectTo("127.0.0.1", port);
    ASSERT_TRUE(connected());
    ASSERT_EQ(1u, peer.wait("links", 1, 5000));
    connection->setActivityListener(levels);
    pumpFor(450); // quiet ticks report nothing
    EXPECT_TRUE(levels->levels.empty());
    // Three frames in one segment land between two ticks.
    std::vector<uint8_t> three;
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> f = framesOf(6, pattern(3));
        three.insert(three.end(), f.begin(), f.end());
    }
    ASSERT_TRUE(peer.sendRaw(three));
    ASSERT_TRUE(pumpUntil([&] { return six->frames.size() == 3; }, 5000));
    pumpFor(700);
    // The burst gives one level for the tick it fell in, then a single 0 once things are quiet;
    // further quiet ticks add nothing. The level is not the plain frame count: three frames give
    // 2.
    EXPECT_EQ(std::vector<uint32_t>({2, 0}), levels->levels);
    // 250 frames: the level stops at 100.
    levels->levels.clear();
    std::vector<uint8_t> many;
    // Each is a header with length 0, a frame without data. Empty frames are delivered and counted
    // like others, so the recorder reaches 3 + 250 = 253.
    for (int i = 0; i < 250; ++i)
        many.insert(many.end(), {0, 6});
    ASSERT_TRUE(peer.sendRaw(many));
    ASSERT_TRUE(pumpUntil([&] { return six->frames.size() == 253; }, 5000));
    pumpFor(700);
    EXPECT_EQ(std::vector<uint32_t>({100, 0}), levels->levels);
    connection->setActivityListener(nullptr);
    pumpFor(300);
    // Drops whatever was reported around the removal, so that the last check is about the frame
    // sent after it.
    levels->levels.clear();
    ASSERT_TRUE(peer.send(6, pattern(3)));
    pumpFor(600);
    EXPECT_TRUE(levels->levels.empty());
    connection->removeChannelListener(6, six);
}

TEST_F(ConnectionTest, HandOverStateCarriesTheWholeSocketHandle)
{
    Reference<FrameRecorder> six(new FrameRecorder());
    uint16_t port = peer.listen();
    connectTo("127.0.0.1", port);
    ASSERT_TRUE(connected());
    nv::message state = connection->saveState();
    // The handle is stored as 64 bits, so a SOCKET of either build width fits without being cut.
    EXPECT_EQ(connection->getSocket(), state.getU64(0x10000003, 0));
    EXPECT_EQ(string("127.0.0.1"), state.getString(0x20000001, string()));
    EXPECT_EQ(port, state.getU32(0x08000002, 0));
    EXPECT_FALSE(state.getBool(0x00000004, true));
    // The state survives its byte form whole.
    nv::message copy(state.flatten());
    EXPECT_EQ(connection->getSocket(), copy.getU64(0x10000003, 0));

    // describeState fills the array with names and values in turn: the handle in decimal after
    // "rfile", the port after "rport".
    const char* texts[4] = {};
    connection->describeState(texts, true);
    char expect[32];
    snprintf(expect, sizeof expect, "%llu", static_cast<unsigned long long>(connection->getSocket()));
    EXPECT_STREQ("rfile", texts[0]);
    EXPECT_STREQ(expect, texts[1]);
    EXPECT_STREQ("rport", texts[2]);
    EXPECT_EQ(std::to_string(port), texts[3]);

    // Another connection takes the socket over; the old one is let go
    // without closing it.
    Reference<TcpConnection> taker(new TcpConnection());
    taker->addChannelListener(6, six);
    // Attaching from the flattened copy shows that the byte form alone is enough to take the
    // socket over. Until the old connection is released, both hold the same handle.
    taker->attach(copy);
    EXPECT_TRUE(taker->isOpen());
    EXPECT_EQ(connection->getSocket(), taker->getSocket());
    connection->removeListener(events);
    // Released without a call to close. If letting go closed the socket, the taker's write and the
    // frame it waits for below would both fail.
    connection = nullptr;
    std::vector<uint8_t> payload = pattern(300);
    taker->write(2, payload.data(), 300);
    // 300 bytes go as 255 + 45, so two headers are added: 304.
    EXPECT_EQ(304u, peer.wait("bytes", 304, 5000));
    ASSERT_TRUE(peer.send(6, pattern(40)));
    ASSERT_TRUE(pumpUntil([&] { return six->frames.size() == 1; }, 5000));
    EXPECT_EQ(pattern(40), six->frames[0].data);
    taker->removeChannelListener(6, six);
    taker->close(false, string());
}

// What the crash reporter was told, in order. The order matters, since the last value is the
// socket a report would go to.
std::vector<uint64_t> crashSockets;
void recordCrashSocket(uint64_t socket) { crashSockets.push_back(socket); }

// The crash reporter learns of each link's socket and of its close, so a
// handle the system reuses never receives a report for a closed link; a
// newer link's socket stays when an older link closes.
TEST_F(ConnectionTest, AClosedSocketIsTakenBackFromTheCrashReporter)
{
    // A made-up handle that is merely reported, not opened or used for traffic.
    const uint64_t NEWER_LINK = 0x7777;
    struct Case {
        const char* name;
        bool graceful;
        bool newerLink;
    } cases[] = {
        {"dropped", false, false},
        {"closed after the peer read all", true, false},
        {"a newer link reported since", false, true},
    };
    const uint16_t port = peer.listen();
    for (const Case& c : cases) {
        crashSockets.clear();
        // Installed before the connect, so that the very first report is caught.
        const CrashReportSocketHook previous = setCrashReportSocketHook(recordCrashSocket);
        Reference<TcpConnection> link(new TcpConnection());
        link->connect(string("127.0.0.1"), port);
        // The socket is reported once it is connected.
        EXPECT_TRUE(pumpUntil([&] { return !crashSockets.empty(); }, 10000)) << c.name;
        // Read while the link is still open, for comparison after the close.
        const uint64_t socket = link->getSocket();
        if (c.newerLink)
            reportCrashSocket(NEWER_LINK);
        link->close(c.graceful, string());
        EXPECT_TRUE(pumpUntil([&] { return !link->isOpen(); }, 10000)) << c.name;
        setCrashReportSocketHook(previous);
        // A plain close gives {socket, NO_CRASH_SOCKET}. With a newer link reported in between,
        // the list is {socket, NEWER_LINK} and the older link's close adds nothing to it.
        std::vector<uint64_t> expected = {socket};
        if (c.newerLink)
            expected.push_back(NEWER_LINK);
        else
            expected.push_back(NO_CRASH_SOCKET);
        EXPECT_EQ(crashSockets, expected) << c.name;
    }
    // The last case leaves the made-up handle as the current one; it is taken back so that it does
    // not linger after this test.
    reportCrashSocketClosed(NEWER_LINK);
}

TEST_F(ConnectionTest, AHandleBeyondTheBuildsWidthIsNoSocket)
{
    nv::message state;
    state.setString(0x20000001, string("10.0.0.1"));
    state.setU32(0x08000002, 8291);
    // On a 64-bit build all ones is INVALID_SOCKET. On a 32-bit build the value does not fit, and
    // cutting it to 32 bits would give 0x10, which looks like a real handle; it has to be refused
    // instead of shortened.
    state.setU64(0x10000003, sizeof(SOCKET) == 8 ? 0xFFFFFFFFFFFFFFFFull : 0x100000010ull);
    state.setBool(0x00000004, false);
    connection->attach(state);
    EXPECT_FALSE(connection->isOpen());
    // The rest of the state is still taken over, even though the socket is not.
    EXPECT_EQ(string("10.0.0.1"), connection->getHost());
}

TEST(CurrentConnection, CreateAndRelease)
{
    // There is one current connection for the whole process, so this test needs every earlier one
    // to have been released.
    ASSERT_EQ(nullptr, getConnection());
    IConnection* c = createConnection(false);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(c, getConnection());
    EXPECT_EQ(8291u, c->getPort());
    EXPECT_FALSE(c->isOpen());
    EXPECT_FALSE(c->hasSession());
    releaseConnection();
    EXPECT_EQ(nullptr, getConnection());
}

TEST(Connection, ChannelListenersAndSession)
{
    Reference<TcpConnection> c(new TcpConnection());
    Reference<FrameRecorder> a(new FrameRecorder()), b(new FrameRecorder());
    struct Case {
        // Whether a listener makes a session depends on its channel and not on a numeric limit: 3
        // counts while 4 does not.
        uint32_t channel;
        bool session;
    } cases[] = {{2, false}, {4, false}, {3, true}, {5, true}, {6, true}};
    for (const Case& k : cases) {
        c->addChannelListener(k.channel, a);
        EXPECT_EQ(k.session, c->hasSession()) << k.channel;
        c->removeChannelListener(k.channel, b); // another listener: nothing removed
        EXPECT_EQ(k.session, c->hasSession()) << k.channel;
        c->removeChannelListener(k.channel, a);
        EXPECT_FALSE(c->hasSession()) << k.channel;
    }
}

// A listener that removes itself while being told still lets the others hear.
class SelfRemover : public EventListener {
public:
    explicit SelfRemover(IConnection* c) : connection(c) {}
    void onEvent(IEvent*) override
    {
        ++calls;
        connection->removeListener(this);
    }
    // A plain pointer, which does not keep the connection alive; the test holds its own reference
    // to it.
    IConnection* connection;
    int calls = 0;
};

TEST(Connection, AListenerMayRemoveItselfWhileNotified)
{
    Reference<TcpConnection> c(new TcpConnection());
    Reference<SelfRemover> first(new SelfRemover(c));
    Reference<EventRecorder> second(new EventRecorder());
    // The self-remover is registered first, so the list changes while the second listener may
    // still be waiting for its turn. The references held here keep both objects alive after their
    // removal.
    c->addListener(first);
    c->addListener(second);
    // This connection was never opened, yet closing it still tells the listeners, with the given
    // text as the reason.
    c->close(false, string("gone"));
    EXPECT_EQ(1, first->calls);
    ASSERT_EQ(1u, second->events.size());
    EXPECT_EQ("gone", second->events[0].text);
    c->removeListener(second);
}

// While installed on this thread, every window it tries to make is refused,
// as on a system that cannot make windows.
LRESULT CALLBACK refuseEveryWindow(int code, WPARAM wParam, LPARAM lParam)
{
    // For this code a nonzero return makes Windows give up creating the window, and the creating
    // call returns null.
    if (code == HCBT_CREATEWND)
        return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(Connection, WithoutItsNotificationWindowAConnectSaysWhyItFailed)
{
    for (bool mac : {false, true}) {
        SCOPED_TRACE(mac ? "MAC connection" : "TCP connection");
        // The hook is in place just while the connection is constructed, which is when it makes
        // its window. It is removed before connect, so the failure reported later comes from the
        // missing window and not from a hook still at work.
        HHOOK hook = SetWindowsHookExA(WH_CBT, refuseEveryWindow, nullptr, GetCurrentThreadId());
        ASSERT_NE(nullptr, hook);
        // Both branches are cast because the conditional operator needs one common type for the
        // two unrelated pointer types.
        Reference<Connection> c(mac ? static_cast<Connection*>(new MacConnection())
                                    : static_cast<Connection*>(new TcpConnection()));
        UnhookWindowsHookEx(hook);
        Reference<EventRecorder> heard(new EventRecorder());
        c->addListener(heard);
        c->connect(string(mac ? "00:0c:42:01:02:03" : "127.0.0.1"), 8291);
        pumpFor(100);
        ASSERT_EQ(1u, heard->events.size());
        EXPECT_EQ(0u, heard->events[0].state);
        EXPECT_EQ(std::string(NO_NOTIFICATION_WINDOW), heard->events[0].text);
        EXPECT_FALSE(c->isOpen());
        c->removeListener(heard);
    }
}

// A plain blocking socket to the peer's sink port, for the transfer
// benchmarks' baseline.
class SinkSocket {
public:
    explicit SinkSocket(uint16_t port) : s(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP))
    {
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        // Ten seconds without data make recv fail, so a silent peer cannot hang the test run.
        DWORD ms = 10000;
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
        connected = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~SinkSocket() { closesocket(s); }
    bool sendAll(const std::vector<uint8_t>& bytes)
    {
        // send may take fewer bytes than it was offered, so each round goes on from where the last
        // one stopped. An empty vector skips the loop and counts as sent.
        for (size_t at = 0; at < bytes.size();) {
            int n = ::send(s, reinterpret_cast<const char*>(bytes.data() + at), static_cast<int>(bytes.size() - at), 0);
            if (n <= 0)
                return false;
            at += static_cast<size_t>(n);
        }
        return true;
    }
    bool sendText(const std::string& text) { return sendAll(std::vector<uint8_t>(text.begin(), text.end())); }
    // Everything until the peer closes (or a read fails).
    std::vector<uint8_t> readAll()
    {
        std::vector<uint8_t> got;
        char buffer[65536];
        for (;;) {
            int n = ::recv(s, buffer, sizeof buffer, 0);
            // Zero is the peer's orderly close and a negative value an error, the receive time-out
            // included. Both return what has come so far, so callers check the length themselves.
            if (n <= 0)
                return got;
            got.insert(got.end(), buffer, buffer + n);
        }
    }
    SOCKET s;
    bool connected;
};

TEST_F(ConnectionTest, TheSinkPortCountsAndServesPlainBytes)
{
    std::string answer = peer.command("sinkport");
    unsigned int port = 0;
    ASSERT_EQ(1, sscanf(answer.c_str(), "port %u", &port)) << answer;
    EXPECT_EQ(answer, peer.command("sinkport")) << "one port per session";

    // Counting: the bytes after the line, however they are cut.
    const struct {
        // The pieces are sent one by one, so the command line itself can arrive cut. In the third
        // case the line is complete only with the third piece, and 12345 and 67 after it make 7
        // bytes.
        std::vector<std::string> pieces;
        const char* count;
    } counts[] = {
        {{"count\n"}, "0\n"},
        {{"count\nabc"}, "3\n"},
        {{"cou", "nt", "\n12345", "67"}, "7\n"},
        {{"count\n", std::string(300000, 'x')}, "300000\n"},
    };
    for (const auto& c : counts) {
        SinkSocket sink(static_cast<uint16_t>(port));
        ASSERT_TRUE(sink.connected);
        for (const std::string& piece : c.pieces)
            ASSERT_TRUE(sink.sendText(piece));
        // Ends the sending side only: the peer learns that there is nothing more to count, while
        // the socket can still receive the answer.
        shutdown(sink.s, SD_SEND);
        std::vector<uint8_t> got = sink.readAll();
        EXPECT_EQ(std::string(c.count), std::string(got.begin(), got.end())) << c.pieces[0];
    }

    // Serving: exactly N bytes of the pattern, then the end.
    for (uint64_t n : {0ull, 1ull, 251ull, 1000000ull}) {
        SinkSocket sink(static_cast<uint16_t>(port));
        ASSERT_TRUE(sink.connected);
        ASSERT_TRUE(sink.sendText("serve " + std::to_string(n) + "\n"));
        std::vector<uint8_t> got = sink.readAll();
        ASSERT_EQ(n, got.size());
        // Mismatches are added up and checked once, so a shifted stream gives one failure and not
        // up to a million.
        size_t wrong = 0;
        for (size_t i = 0; i < got.size(); ++i)
            wrong += got[i] != i % 251;
        EXPECT_EQ(0u, wrong) << n;
    }

    // Anything else, or a line that never ends, is closed without a word.
    for (std::string line :
         {std::string("serve\n"), std::string("serve 12x\n"), std::string("sing\n"), std::string(100, 'c')}) {
        // The lines lack a number, have a letter after the digits, name an unknown command, or run
        // to 100 bytes without a newline.
        SinkSocket sink(static_cast<uint16_t>(port));
        ASSERT_TRUE(sink.connected);
        ASSERT_TRUE(sink.sendText(line));
        EXPECT_TRUE(sink.readAll().empty()) << line;
    }
}

} // namespace

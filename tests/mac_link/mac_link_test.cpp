// The protocol core of the layer-2 transport over a host that records what
// it sends and lets the test fire the timers.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "api/connection/frame_writer.h"
#include "api/connection/mac_link.h"
#include "tests/support/log_capture.h"
#include "tests/mac_link/mac_test_addresses.h"

namespace {

typedef std::vector<uint8_t> Bytes;

const uint32_t LIMITED = 0xFFFFFFFFu;

const MacAddress DEVICE = mac(0x4C5E0C112233ull);
const MacAddress OWN0 = mac(0x020000000001ull);
const MacAddress OWN1 = mac(0x020000000002ull);

// One datagram as the link handed it over, with the header already parsed so that tests can
// compare its fields directly.
struct Sent {
    uint32_t address;
    MacHeader header;
    Bytes payload;
};

// Stands in for the real host. Datagrams, delivered bytes and state changes are recorded, and
// timers are mere flags: no time passes, and nothing fires until a test asks for it.
class FakeHost : public IMacHost {
public:
    void makeSocket() override
    {
        ++socketsMade;
        socket = true;
    }
    void dropSocket() override { socket = false; }
    bool hasSocket() override { return socket; }
    bool sendDatagram(uint32_t address, const unsigned char* data, uint32_t length) override
    {
        // Without a socket nothing is recorded, so a link that sends after dropping its socket
        // shows up as a missing datagram.
        if (!socket)
            return false;
        Sent s;
        s.address = address;
        // Each datagram sent in any test must have a readable header and stay within the size
        // limit.
        EXPECT_TRUE(readMacHeader(data, length, s.header));
        EXPECT_LE(length, static_cast<uint32_t>(MAC_DATAGRAM_MAX));
        s.payload.assign(data + MAC_HEADER_SIZE, data + length);
        sent.push_back(s);
        return true;
    }
    void startTimer(MacTimer timer, uint32_t ms) override
    {
        running[timer] = true;
        intervals[timer] = ms;
    }
    void stopTimer(MacTimer timer) override { running[timer] = false; }
    void gatherAdapters(vector<MacAdapter>& out) override
    {
        for (const MacAdapter& a : adapters)
            out.add(a);
    }
    void deliver(const unsigned char* data, uint32_t length) override
    {
        delivered.insert(delivered.end(), data, data + length);
    }
    void notify(uint32_t state, const string& text) override
    {
        events.push_back(std::make_pair(state, std::string(text.c_str())));
    }

    std::vector<MacAdapter> adapters;
    bool socket = false;
    int socketsMade = 0;
    std::vector<Sent> sent;
    // Indexed by MacTimer. The interval keeps its last value after a stop, so only running tells
    // whether a timer is pending.
    bool running[MAC_TIMER_COUNT] = {};
    uint32_t intervals[MAC_TIMER_COUNT] = {};
    Bytes delivered;
    std::vector<std::pair<uint32_t, std::string>> events;
};

// As 7 is odd, the byte values repeat only after 256 positions, so shifted or swapped pieces are
// noticed. Different seeds give different contents of the same length.
Bytes pattern(size_t n, uint8_t seed = 0)
{
    Bytes v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(i * 7 + seed);
    return v;
}

// Gives the bytes that link.write should put into the send buffer. Framing adds two bytes for each
// started 255 bytes of payload: 500 become 504 and 3000 become 3024. The sequence numbers in the
// tests count these framed bytes.
Bytes framed(uint8_t channel, const Bytes& payload)
{
    vector<unsigned char> out;
    appendFrames(out, channel, payload.data(), static_cast<uint32_t>(payload.size()));
    return Bytes(out.begin(), out.end());
}

// Holds a link with one adapter, OWN0, and plays the device's part. Acknowledgements and data are
// built to match the link's current adapter and session, so a test states only what differs.
class MacLinkTest : public ::testing::Test {
protected:
    MacLinkTest() : link(host, tx) { host.adapters.push_back({OWN0, ip(192, 168, 88, 255)}); }

    // Fires a timer the way the host does: only a running one reaches the link.
    void fire(MacTimer timer)
    {
        ASSERT_TRUE(host.running[timer]) << timer;
        // Cleared before the call because the link may start the same timer again while handling
        // it, and that restart must remain visible.
        host.running[timer] = false;
        link.onTimer(timer);
    }

    // Builds a datagram from the device. It reads the adapter address and the session id from the
    // link, so it is only meaningful after connect; the to argument replaces the destination.
    Bytes fromDevice(uint8_t type, uint32_t sequence, const Bytes& payload = Bytes(), const MacAddress* to = nullptr)
    {
        MacHeader h = {
            MAC_VERSION, type, DEVICE, to ? *to : link.getAdapterMac(), static_cast<uint16_t>(link.getSessionId()),
            sequence};
        Bytes d(MAC_HEADER_SIZE);
        writeMacHeader(d.data(), h);
        d.insert(d.end(), payload.begin(), payload.end());
        return d;
    }

    // The result says whether the datagram belongs to this session, not whether it had any effect:
    // old data and out of order acknowledgements return true too.
    bool receive(const Bytes& d) { return link.receive(d.data(), static_cast<uint32_t>(d.size())); }
    bool ack(uint32_t sequence) { return receive(fromDevice(MAC_ACK, sequence)); }

    // Connects and acknowledges the session start. The start datagram is then forgotten, so tests
    // count sent datagrams from zero, but the connected event stays as events[0].
    void connectUp()
    {
        link.connect(string("4C:5E:0C:11:22:33"));
        ASSERT_TRUE(ack(0));
        ASSERT_EQ(1u, host.events.size());
        host.sent.clear();
    }

    // Writes and lets the pump run once.
    void writeAndPump(const Bytes& payload, uint8_t channel = 6)
    {
        link.write(channel, payload.data(), static_cast<uint32_t>(payload.size()));
        fire(MAC_PUMP_TIMER);
    }

    std::vector<uint32_t> segmentLengths() const
    {
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < link.getSegments().size(); ++i)
            out.push_back(link.getSegments()[i].length);
        return out;
    }

    // link keeps using host and tx, so both must be declared before it.
    FakeHost host;
    vector<unsigned char> tx;
    MacLink link;
};

TEST_F(MacLinkTest, TextThatIsNoMacAddressDoesNothing)
{
    // The texts are an IP address, five groups, seven groups, and a group that is not hexadecimal.
    for (const char* text : {"192.168.88.1", "4C:5E:0C:11:22", "4C:5E:0C:11:22:33:44", "zz:00:00:00:00:00"}) {
        EXPECT_FALSE(link.connect(string(text))) << text;
    }
    EXPECT_TRUE(host.sent.empty());
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ(0, host.socketsMade);
    EXPECT_FALSE(link.isTimerRunning(MAC_CONNECT_TIMER));
}

TEST_F(MacLinkTest, SessionStartGoesOutByLimitedBroadcast)
{
    // Dashes and lower case are accepted just like colons and upper case.
    ASSERT_TRUE(link.connect(string("4c-5e-0c-11-22-33")));
    EXPECT_EQ(DEVICE, link.getPeerMac());
    ASSERT_EQ(1u, host.sent.size());
    const Sent& s = host.sent[0];
    EXPECT_EQ(LIMITED, s.address);
    EXPECT_EQ(MAC_SESSION_START, s.header.type);
    EXPECT_EQ(MAC_VERSION, s.header.version);
    EXPECT_EQ(OWN0, s.header.source);
    EXPECT_EQ(DEVICE, s.header.destination);
    EXPECT_EQ(link.getSessionId(), s.header.sessionId);
    EXPECT_EQ(0u, s.header.sequence);
    EXPECT_TRUE(s.payload.empty());
    EXPECT_TRUE(host.running[MAC_CONNECT_TIMER]);
    // The connect timer starts with the first attempt. When it fires without an acknowledgement,
    // the link moves on to the next attempt.
    EXPECT_EQ(100u, host.intervals[MAC_CONNECT_TIMER]);
    EXPECT_TRUE(host.events.empty());
}

// The id distinguishes sessions on a shared segment: links started in the
// same millisecond must not all pick the same one.
TEST_F(MacLinkTest, SessionIdsComeFromTheRandomGenerator)
{
    std::set<uint32_t> ids;
    for (int i = 0; i < 16; ++i) {
        FakeHost h;
        h.adapters = host.adapters;
        vector<unsigned char> buffer;
        MacLink l(h, buffer);
        ASSERT_TRUE(l.connect(string("4C:5E:0C:11:22:33")));
        EXPECT_LE(l.getSessionId(), 0xFFFFu);
        ASSERT_EQ(1u, h.sent.size());
        EXPECT_EQ(l.getSessionId(), h.sent[0].header.sessionId);
        ids.insert(l.getSessionId());
    }
    // Asks only for two different ids among sixteen. Ids have 16 bits, so a chance repeat is
    // possible and must not fail the test.
    EXPECT_GT(ids.size(), 1u);
}

TEST_F(MacLinkTest, AttemptsWalkTheAdaptersAndGiveUpAfterTenPasses)
{
    host.adapters.push_back({OWN1, ip(10, 7, 255, 255)});
    link.connect(string("4C:5E:0C:11:22:33"));
    // connect made the first attempt itself, so 19 firings bring the total to 20: two adapters in
    // ten passes.
    for (int attempt = 1; attempt < 20; ++attempt)
        fire(MAC_CONNECT_TIMER);
    ASSERT_EQ(20u, host.sent.size());
    EXPECT_EQ(20, host.socketsMade);
    for (size_t i = 0; i < host.sent.size(); ++i) {
        SCOPED_TRACE(i);
        // Each pass visits both adapters, and passes alternate between limited and directed
        // broadcast. Attempt 6, for example, is the first adapter in pass 3 and so goes to
        // 192.168.88.255.
        bool second = i % 2 == 1;
        bool limitedPass = (i / 2) % 2 == 0;
        const Sent& s = host.sent[i];
        EXPECT_EQ(MAC_SESSION_START, s.header.type);
        EXPECT_EQ(second ? OWN1 : OWN0, s.header.source);
        uint32_t directed = second ? ip(10, 7, 255, 255) : ip(192, 168, 88, 255);
        EXPECT_EQ(limitedPass ? LIMITED : directed, s.address);
    }
    EXPECT_TRUE(host.events.empty());
    // The firing after the last attempt sends nothing more; it reports the failure and drops the
    // socket and all timers.
    fire(MAC_CONNECT_TIMER);
    EXPECT_EQ(20u, host.sent.size());
    ASSERT_EQ(1u, host.events.size());
    EXPECT_EQ(0u, host.events[0].first);
    EXPECT_EQ("Could not connect", host.events[0].second);
    EXPECT_FALSE(host.socket);
    for (bool r : host.running)
        EXPECT_FALSE(r);
}

TEST_F(MacLinkTest, WithoutUsableAdaptersEveryStationIsAsked)
{
    host.adapters.clear();
    link.connect(string("4C:5E:0C:11:22:33"));
    // With no adapter found, the link makes up a single entry whose source is the broadcast
    // address.
    ASSERT_EQ(1u, link.getAdapters().size());
    EXPECT_EQ(MacAddress::broadcast, host.sent[0].header.source);
    EXPECT_EQ(LIMITED, host.sent[0].address);
    fire(MAC_CONNECT_TIMER);
    EXPECT_EQ(LIMITED, host.sent[1].address); // the directed pass of this entry
    // Two attempts are done, and eight more complete the ten passes over the single entry.
    for (int i = 2; i < 10; ++i)
        fire(MAC_CONNECT_TIMER);
    EXPECT_EQ(10u, host.sent.size());
    fire(MAC_CONNECT_TIMER);
    ASSERT_EQ(1u, host.events.size());
    EXPECT_EQ("Could not connect", host.events[0].second);
}

TEST_F(MacLinkTest, AcknowledgedSessionStartConnects)
{
    host.adapters.push_back({OWN1, ip(10, 7, 255, 255)});
    link.connect(string("4C:5E:0C:11:22:33"));
    fire(MAC_CONNECT_TIMER); // now at the second adapter
    // The link has moved on to OWN1, so an acknowledgement addressed to OWN0 belongs to an earlier
    // attempt and must not connect.
    EXPECT_FALSE(receive(fromDevice(MAC_ACK, 0, Bytes(), &OWN0))) << "answered to the first adapter";
    ASSERT_TRUE(ack(0));
    ASSERT_EQ(1u, host.events.size());
    EXPECT_EQ(1u, host.events[0].first);
    EXPECT_EQ("", host.events[0].second);
    EXPECT_FALSE(host.running[MAC_CONNECT_TIMER]);
    EXPECT_EQ(0u, link.getRetries());
    // The adapter that got the answer stays selected for the rest of the session.
    EXPECT_EQ(1u, link.getAdapterIndex());
    // Later acknowledgements of nothing are no second connect.
    EXPECT_TRUE(ack(0));
    EXPECT_EQ(1u, host.events.size());
}

TEST_F(MacLinkTest, DatagramsOfOthersAreRefused)
{
    link.connect(string("4C:5E:0C:11:22:33"));
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
    } cases[] = {
        {"version", 0, 2},        {"source", 7, 0x34},           {"destination", 13, 0x09},
        {"session id", 14, 0x00}, {"session id high", 15, 0x00},
    };
    // Each case spoils one byte of an otherwise valid acknowledgement, so a refusal can only come
    // from that field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes d = fromDevice(MAC_ACK, 0);
        // The session id is random and might already contain a fixed replacement byte. The
        // exclusive or with a value other than zero always changes it.
        d[c.offset] = c.offset == 14 || c.offset == 15 ? static_cast<uint8_t>(d[c.offset] ^ 0x5A) : c.value;
        EXPECT_FALSE(receive(d));
    }
    Bytes d = fromDevice(MAC_ACK, 0);
    // Tries every length from nothing up to one byte short of a header.
    for (size_t n = 0; n < d.size(); ++n)
        EXPECT_FALSE(link.receive(d.data(), static_cast<uint32_t>(n))) << n;
    // A full segment of 1450 bytes and the 22-byte header fill the 1472 bytes exactly, so one more
    // byte is too many.
    EXPECT_FALSE(receive(fromDevice(MAC_DATA, 0, pattern(MAC_SEGMENT_MAX + 1)))) << "longer than a datagram";
    EXPECT_TRUE(host.delivered.empty());
    EXPECT_TRUE(host.events.empty());
    // The unchanged acknowledgement still connects, so the refused datagrams have left nothing
    // behind.
    EXPECT_TRUE(ack(0));
    EXPECT_EQ(1u, host.events.size());
}

TEST_F(MacLinkTest, UnknownTypeIsLogged)
{
    connectUp();
    LogCapture log;
    // The header fits the session, so the datagram counts as received. An unknown type is only
    // logged and gets no answer.
    EXPECT_TRUE(receive(fromDevice(7, 0)));
    EXPECT_TRUE(log.contains("unknown type=7"));
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(MacLinkTest, ThreeThousandBytesGoOutAsThreeSegmentsAckedInOrder)
{
    connectUp();
    Bytes payload = pattern(3000);
    Bytes stream = framed(6, payload);
    ASSERT_EQ(3024u, stream.size());
    link.write(6, payload.data(), 3000);
    // write only queues the bytes and starts the pump timer; the sending happens when that timer
    // fires.
    EXPECT_TRUE(host.sent.empty());
    EXPECT_TRUE(host.running[MAC_PUMP_TIMER]);
    EXPECT_EQ(1u, host.intervals[MAC_PUMP_TIMER]);
    fire(MAC_PUMP_TIMER);
    ASSERT_EQ(1u, host.sent.size()) << "one segment per pump run";
    EXPECT_TRUE(host.running[MAC_RESEND_TIMER]);
    EXPECT_EQ(100u, host.intervals[MAC_RESEND_TIMER]);
    // Each acknowledgement runs the pump once more, which sends the next segment without waiting
    // for the timer.
    ASSERT_TRUE(ack(1450));
    ASSERT_TRUE(ack(2900));
    ASSERT_EQ(3u, host.sent.size());
    uint32_t expectSeq[] = {0, 1450, 2900};
    // 3024 framed bytes split into two full segments and a rest of 124.
    size_t expectLen[] = {1450, 1450, 124};
    Bytes joined;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(MAC_DATA, host.sent[i].header.type);
        EXPECT_EQ(LIMITED, host.sent[i].address);
        EXPECT_EQ(expectSeq[i], host.sent[i].header.sequence);
        EXPECT_EQ(expectLen[i], host.sent[i].payload.size());
        joined.insert(joined.end(), host.sent[i].payload.begin(), host.sent[i].payload.end());
    }
    EXPECT_EQ(stream, joined);
    // Acknowledged bytes leave the front of the send buffer, so only the last 124 are still held.
    EXPECT_EQ(3024u, tx.size() + 2900);
    ASSERT_TRUE(ack(3024));
    EXPECT_TRUE(tx.empty());
    EXPECT_TRUE(link.getSegments().empty());
    EXPECT_FALSE(host.running[MAC_RESEND_TIMER]);
    EXPECT_EQ(3024u, link.getSendSeq());
    EXPECT_EQ(3u, host.sent.size());
}

TEST_F(MacLinkTest, NoMoreThanSixteenSegmentsInFlight)
{
    connectUp();
    for (int i = 0; i < 20; ++i) {
        Bytes payload = pattern(100, static_cast<uint8_t>(i));
        link.write(6, payload.data(), 100);
        // fire fails the test if the timer is not running, so it is asked first.
        if (host.running[MAC_PUMP_TIMER])
            fire(MAC_PUMP_TIMER);
    }
    // The first sixteen writes went out as segments of 102 bytes each; the remaining four stay in
    // the buffer.
    EXPECT_EQ(16u, host.sent.size());
    EXPECT_EQ(16u, link.getSegments().size());
    // A later write's pump still finds the window full.
    Bytes more = pattern(10);
    writeAndPump(more);
    EXPECT_EQ(16u, host.sent.size());
    // Acknowledging the first frees one place: one more goes out.
    ASSERT_TRUE(ack(102));
    EXPECT_EQ(17u, host.sent.size());
    EXPECT_EQ(16u, link.getSegments().size());
}

TEST_F(MacLinkTest, AckOfTheSecondOfThreeRemovesTwo)
{
    connectUp();
    // Pumping after each write keeps the writes in separate segments of 504, 606 and 706 bytes.
    for (size_t n : {500u, 600u, 700u})
        writeAndPump(pattern(n));
    ASSERT_EQ((std::vector<uint32_t>{504, 606, 706}), segmentLengths());
    Bytes third = framed(6, pattern(700));
    host.sent.clear();
    // Acknowledgements are cumulative: 1110 is the end of the second segment, so the first is
    // confirmed along with it.
    ASSERT_TRUE(ack(504 + 606));
    EXPECT_EQ((std::vector<uint32_t>{706}), segmentLengths());
    // The buffer must now begin exactly at the third segment, since a resend takes its bytes from
    // there.
    EXPECT_EQ(third, Bytes(tx.begin(), tx.end()));
    EXPECT_TRUE(host.sent.empty()) << "nothing unsent, nothing sent";
    EXPECT_TRUE(host.running[MAC_RESEND_TIMER]) << "the third still waits";
}

TEST_F(MacLinkTest, AckOfTheFirstSegmentsStartRunsThePumpOnly)
{
    connectUp();
    writeAndPump(pattern(500));
    link.write(6, pattern(300).data(), 300); // queued; pump timer pending
    // Position 0 is where the oldest outstanding segment starts, so nothing is confirmed. It is no
    // error either: the pump runs and sends the 304 waiting bytes at sequence 504.
    ASSERT_TRUE(ack(0));
    ASSERT_EQ(2u, host.sent.size()) << "the pump sent the queued write, nothing again";
    EXPECT_EQ(504u, host.sent[1].header.sequence);
    EXPECT_EQ(304u, host.sent[1].payload.size());
    EXPECT_EQ(2u, link.getSegments().size());
    // The acknowledgement has already done the pump's work, so the pending timer is stopped.
    EXPECT_FALSE(host.running[MAC_PUMP_TIMER]);
}

TEST_F(MacLinkTest, OutOfOrderAcksAreLoggedAndIgnored)
{
    connectUp();
    writeAndPump(pattern(500));
    LogCapture log;
    // 100 lies inside the segment from 0 to 504 and matches neither end, so the segment stays
    // outstanding.
    ASSERT_TRUE(ack(100));
    EXPECT_TRUE(log.contains("out of order ack seq 100, expected 504"));
    EXPECT_EQ(1u, link.getSegments().size());
    ASSERT_TRUE(ack(504));
    EXPECT_TRUE(link.getSegments().empty());
    log.clear();
    ASSERT_TRUE(ack(504)); // everything again: silent
    EXPECT_EQ("", log.text());
}

TEST_F(MacLinkTest, DataInOrderOldAndFromTheFuture)
{
    connectUp();
    Bytes first = pattern(40, 1), second = pattern(30, 2);
    // Data at the expected position is delivered and answered with the position after it: 0 + 40
    // gives 40, then 40 + 30 gives 70.
    ASSERT_TRUE(receive(fromDevice(MAC_DATA, 0, first)));
    ASSERT_TRUE(receive(fromDevice(MAC_DATA, 40, second)));
    EXPECT_EQ(70u, link.getRecvSeq());
    ASSERT_EQ(2u, host.sent.size());
    EXPECT_EQ(MAC_ACK, host.sent[0].header.type);
    EXPECT_EQ(40u, host.sent[0].header.sequence);
    EXPECT_EQ(70u, host.sent[1].header.sequence);
    EXPECT_TRUE(host.sent[1].payload.empty());

    // Old data again: acknowledged with the current position, not appended.
    ASSERT_TRUE(receive(fromDevice(MAC_DATA, 0, first)));
    ASSERT_EQ(3u, host.sent.size());
    EXPECT_EQ(70u, host.sent[2].header.sequence);

    // Data from the future: logged, dropped, not acknowledged.
    LogCapture log;
    // Bytes 70 to 99 are absent. Acknowledging or delivering this piece would hide the gap.
    ASSERT_TRUE(receive(fromDevice(MAC_DATA, 100, pattern(5))));
    EXPECT_EQ(3u, host.sent.size());
    EXPECT_TRUE(log.contains("out of order data recvd seq=100, expected=70"));

    Bytes expect = first;
    expect.insert(expect.end(), second.begin(), second.end());
    EXPECT_EQ(expect, host.delivered);
}

// Sequence numbers wrap at 32 bits: data just below the wrap is old, just
// above it is new.
TEST_F(MacLinkTest, SequenceComparisonWraps)
{
    connectUp();
    nv::message state = nv::message();
    link.saveState(state);
    // This field holds the receive position; it is moved to 16 bytes before the wrap.
    state.setU32(0x08000008, 0xFFFFFFF0u);
    MacLink other(host, tx);
    other.attach(state);
    // The fake host records a datagram only while it has a socket, and the acknowledgements are
    // counted below.
    host.socket = true;
    host.sent.clear();
    // Built by hand because fromDevice takes the address and session id from link, not from other.
    MacHeader h = {MAC_VERSION, MAC_DATA, DEVICE, other.getAdapterMac(), static_cast<uint16_t>(other.getSessionId()),
                   0xFFFFFFF0u};
    Bytes d(MAC_HEADER_SIZE);
    writeMacHeader(d.data(), h);
    Bytes payload = pattern(32);
    d.insert(d.end(), payload.begin(), payload.end());
    ASSERT_TRUE(other.receive(d.data(), static_cast<uint32_t>(d.size())));
    // 0xFFFFFFF0 plus 32 bytes passes zero and ends at 0x10.
    EXPECT_EQ(0x10u, other.getRecvSeq());
    ASSERT_EQ(1u, host.sent.size());
    EXPECT_EQ(0x10u, host.sent[0].header.sequence);
    // The same again, now behind the wrapped position: acknowledged.
    ASSERT_TRUE(other.receive(d.data(), static_cast<uint32_t>(d.size())));
    ASSERT_EQ(2u, host.sent.size());
    EXPECT_EQ(0x10u, host.sent[1].header.sequence);
}

TEST_F(MacLinkTest, GracefulCloseWaitsForTheLastAck)
{
    connectUp();
    // 2000 bytes are framed to 2016. Only the first 1450 are sent before the close, so the link
    // still has to send the rest while closing.
    writeAndPump(pattern(2000));
    link.close(true, string("bye"));
    EXPECT_TRUE(host.events.size() == 1);
    EXPECT_TRUE(link.isClosingWhenAcked());
    size_t before = tx.size();
    link.write(6, pattern(50).data(), 50);
    EXPECT_EQ(before, tx.size()) << "writes after a graceful close are dropped";
    ASSERT_TRUE(ack(1450));
    EXPECT_EQ(1u, host.events.size());
    EXPECT_TRUE(host.socket);
    // This confirms the last byte, and only now is the end reported. The text is empty: "bye" is
    // not passed on.
    ASSERT_TRUE(ack(2016));
    ASSERT_EQ(2u, host.events.size());
    EXPECT_EQ(0u, host.events[1].first);
    EXPECT_EQ("", host.events[1].second);
    EXPECT_FALSE(host.socket);
    for (bool r : host.running)
        EXPECT_FALSE(r);
}

TEST_F(MacLinkTest, CloseWithNothingQueuedIsAtOnce)
{
    connectUp();
    link.close(true, string("done"));
    ASSERT_EQ(2u, host.events.size());
    // With nothing to wait for, the text given to close does reach the host.
    EXPECT_EQ("done", host.events[1].second);
    EXPECT_FALSE(host.socket);
    link.write(6, pattern(5).data(), 5);
    EXPECT_TRUE(tx.empty());
}

TEST_F(MacLinkTest, ResendsEveryOutstandingSegmentThenTimesOut)
{
    connectUp();
    writeAndPump(pattern(100));
    writeAndPump(pattern(200));
    ASSERT_EQ(2u, host.sent.size());
    LogCapture log;
    fire(MAC_RESEND_TIMER);
    EXPECT_TRUE(log.contains("resend"));
    // Both outstanding segments are sent again with their old contents and sequence numbers, not
    // just the oldest.
    ASSERT_EQ(4u, host.sent.size());
    EXPECT_EQ(host.sent[0].payload, host.sent[2].payload);
    EXPECT_EQ(host.sent[1].payload, host.sent[3].payload);
    EXPECT_EQ(102u, host.sent[3].header.sequence);

    // Progress starts the count again.
    ASSERT_TRUE(ack(102));
    EXPECT_EQ(0u, link.getRetries());
    for (int i = 0; i < 30; ++i)
        fire(MAC_RESEND_TIMER);
    EXPECT_TRUE(host.events.size() == 1);
    EXPECT_EQ(4u + 30u, host.sent.size());
    // The thirty-first firing sends nothing; it ends the session.
    fire(MAC_RESEND_TIMER);
    ASSERT_EQ(2u, host.events.size());
    EXPECT_EQ(0u, host.events[1].first);
    EXPECT_EQ("timed out", host.events[1].second);
    EXPECT_EQ(34u, host.sent.size());
    EXPECT_FALSE(host.socket);
}

// Bytes written before the session came up belong to no session: the
// coming up forgets them together with their resend timer.
TEST_F(MacLinkTest, SessionUpForgetsEarlierSegments)
{
    link.connect(string("4C:5E:0C:11:22:33"));
    // The pump does not wait for the session start to be acknowledged, so a segment is already
    // outstanding when the next attempt begins.
    writeAndPump(pattern(10));
    EXPECT_TRUE(host.running[MAC_RESEND_TIMER]);
    fire(MAC_CONNECT_TIMER); // the next attempt starts from nothing
    EXPECT_TRUE(link.getSegments().empty());
    EXPECT_TRUE(tx.empty());
    EXPECT_FALSE(host.running[MAC_RESEND_TIMER]);
    // Sequence numbers start at 0 again, in step with a device that has seen nothing of this
    // session.
    EXPECT_EQ(0u, link.getSendSeq());
    ASSERT_TRUE(ack(0));
    EXPECT_EQ(1u, host.events.size());
}

TEST_F(MacLinkTest, SavedStateAttachesElsewhere)
{
    host.adapters.push_back({OWN1, ip(10, 7, 255, 255)});
    link.connect(string("4C:5E:0C:11:22:33"));
    // Moves on to the second adapter, so the saved adapter address is not simply the first in the
    // list.
    fire(MAC_CONNECT_TIMER);
    ASSERT_TRUE(ack(0));
    writeAndPump(pattern(100));
    ASSERT_TRUE(ack(102));
    ASSERT_TRUE(receive(fromDevice(MAC_DATA, 0, pattern(9))));
    // These 42 framed bytes are still unacknowledged when the state is saved; the saved send
    // position counts them: 102 + 42 = 144.
    writeAndPump(pattern(40));

    nv::message state;
    link.saveState(state);
    EXPECT_TRUE(state.getBool(0x00000004, false));
    EXPECT_EQ(DEVICE, MacAddress(state.getRaw(0x30000005, vector<unsigned char>())));
    EXPECT_EQ(OWN1, MacAddress(state.getRaw(0x30000006, vector<unsigned char>())));
    EXPECT_EQ(144u, state.getU32(0x08000007, 0));
    EXPECT_EQ(9u, state.getU32(0x08000008, 0));
    // The default cannot be mistaken for a real id, which has at most 16 bits.
    EXPECT_EQ(link.getSessionId(), state.getU32(0x08000009, 0xFFFFFFFF));
    EXPECT_TRUE(state.getBool(0x0000000a, false));

    // Nothing more leaves this side, nor is anything resent from it.
    EXPECT_TRUE(tx.empty());
    EXPECT_TRUE(link.getSegments().empty());
    EXPECT_FALSE(host.running[MAC_RESEND_TIMER]);
    size_t sent = host.sent.size();
    link.write(6, pattern(5).data(), 5);
    EXPECT_TRUE(tx.empty());
    EXPECT_EQ(sent, host.sent.size());

    FakeHost other;
    other.adapters = host.adapters;
    // The test provides the socket itself, so that the datagram sent below is recorded.
    other.socket = true;
    vector<unsigned char> otherTx;
    MacLink attached(other, otherTx);
    attached.attach(state);
    // The adapter is found again by its saved address among those the new host reports.
    EXPECT_EQ(1u, attached.getAdapterIndex());
    EXPECT_EQ(DEVICE, attached.getPeerMac());
    EXPECT_EQ(144u, attached.getSendSeq());
    EXPECT_EQ(9u, attached.getRecvSeq());
    EXPECT_EQ(link.getSessionId(), attached.getSessionId());
    EXPECT_TRUE(other.sent.empty());
    EXPECT_TRUE(other.events.empty());
    attached.write(6, pattern(3).data(), 3);
    // fire works only on the fixture's own host, so the flag is cleared and the timer delivered by
    // hand.
    other.running[MAC_PUMP_TIMER] = false;
    attached.onTimer(MAC_PUMP_TIMER);
    ASSERT_EQ(1u, other.sent.size());
    // The new link continues at the saved position, so the device sees one unbroken sequence.
    EXPECT_EQ(144u, other.sent[0].header.sequence);
    EXPECT_EQ(OWN1, other.sent[0].header.source);
    EXPECT_EQ(LIMITED, other.sent[0].address);
}

TEST_F(MacLinkTest, AttachWithUnknownOrBrokenAddresses)
{
    nv::message state;
    // Three bytes are no MAC address, so the peer address ends up zero.
    state.setRaw(0x30000005, vector<unsigned char>(static_cast<const void*>("\x01\x02\x03"), 3));
    // Six bytes form a valid address, but no adapter has it, so the link falls back to the first
    // one.
    state.setRaw(0x30000006, vector<unsigned char>(static_cast<const void*>("\x09\x09\x09\x09\x09\x09"), 6));
    state.setBool(0x0000000a, false);
    link.attach(state);
    EXPECT_EQ(0u, link.getAdapterIndex());
    EXPECT_TRUE(link.getPeerMac().isZero());
    EXPECT_FALSE(link.isLimitedBroadcast());
}

} // namespace

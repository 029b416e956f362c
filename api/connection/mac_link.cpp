/*
 * Makes an ordered byte stream with one peer out of broadcast datagrams. Session attempts go
 * through the adapters until the peer acknowledges one; from then on write fills txBuffer, pump
 * cuts segments from it, and acknowledgements free its front. The segments list describes the
 * leading bytes of txBuffer in order, so the two must shrink together. Each timer has a flag here
 * that must agree with the host's timer, which is why starts and stops go through startTimer and
 * stopTimer.
 */
#include "api/connection/mac_link.h"

#include <string.h>

#include "api/connection/frame_writer.h"
#include "api/connection/iconnection.h"
#include "foundation/assertion.h"
#include "foundation/base.h"
#include "foundation/mac_text.h"
#include "foundation/platform.h"
#include "foundation/stream.h"

// All bits set, so it reads the same in host and network byte order.
static const uint32_t LIMITED_BROADCAST = 0xFFFFFFFFu;

// Keys of the hand-over state. saveState and attach run in different processes and must agree on
// them.
enum : uint32_t {
    FIELD_IS_MAC = IConnection::STATE_IS_MAC,
    FIELD_PEER_MAC = 0x30000005,
    FIELD_ADAPTER_MAC = 0x30000006,
    FIELD_SEND_SEQ = 0x08000007,
    FIELD_RECV_SEQ = 0x08000008,
    FIELD_SESSION_ID = 0x08000009,
    FIELD_LIMITED_BROADCAST = 0x0000000a,
};

MacLink::MacLink(IMacHost& h, vector<unsigned char>& tx)
    : host(h), txBuffer(tx), sessionId(0), limitedBroadcast(1), closeWhenAcked(0), adapterIndex(0), sendSeq(0),
      recvSeq(0), retries(0)
{
    for (bool& t : timers)
        t = false;
}

// Falls back to a default address while no adapter is selected. The reference into the list lasts
// only until the adapters are gathered again.
const MacAddress& MacLink::getAdapterMac() const
{
    static const MacAddress none;
    return adapterIndex < adapters.size() ? adapters[adapterIndex].mac : none;
}

void MacLink::gatherAdapters()
{
    adapters.clear();
    host.gatherAdapters(adapters);
    if (adapters.empty()) {
        // Keeps the list from being empty, so an attempt can still go out. Limited and directed
        // broadcast are the same address for this entry.
        MacAdapter everyone = {MacAddress::broadcast, LIMITED_BROADCAST};
        adapters.add(everyone);
    }
}

bool MacLink::connect(const string& text)
{
    MacAddress typed;
    // Parsed into a local first, so a bad text leaves the current peer and session state
    // untouched.
    if (readMacText(text.data(), text.length(), typed.bytes, false) != 6)
        return false;
    peerMac = typed;
    gatherAdapters();
    adapterIndex = 0;
    limitedBroadcast = 1;
    closeWhenAcked = 0;
    retries = 0;
    // The id only tells sessions apart on a shared segment, but a guessable
    // one would let another station step into ours.
    unsigned char id[2];
    if (!platformRandomBytes(id, sizeof id)) {
        logStream << "no random session id" << endl;
        close(false, string("Could not connect"));
        // True means that the text was an address; the failure itself has already been reported
        // through notify by close.
        return true;
    }
    sessionId = static_cast<uint32_t>(id[0] | (id[1] << 8));
    newSocket();
    startAttempt();
    return true;
}

void MacLink::newSocket()
{
    host.makeSocket();
    sendSeq = 0;
    recvSeq = 0;
}

// Begins every attempt with an empty stream at sequence 0. handleAck relies on that: it takes an
// acknowledgement of 0 as the session's start only while sendSeq is 0 and the connect timer runs.
void MacLink::startAttempt()
{
    sendSeq = 0;
    forgetSegments();
    txBuffer.clear();
    sendHeader(MAC_SESSION_START, 0);
    startTimer(MAC_CONNECT_TIMER, CONNECT_RETRY_MS);
}

// Moves to the next adapter, and after the last one switches between limited and directed
// broadcast and counts a pass. With two adapters the order is 0 and 1 limited, then 0 and 1
// directed, and so on; ten passes make 20 attempts of 100 ms, about 2 seconds, before giving up.
void MacLink::onConnectTimeout()
{
    ++adapterIndex;
    if (adapterIndex >= adapters.size()) {
        limitedBroadcast ^= 1;
        adapterIndex = 0;
        if (++retries >= CONNECT_PASSES) {
            close(false, string("Could not connect"));
            return;
        }
    }
    newSocket();
    startAttempt();
}

void MacLink::onTimer(MacTimer timer)
{
    // A timer that was stopped may still have a firing under way; the flag turns it into nothing.
    if (timer >= MAC_TIMER_COUNT || !timers[timer])
        return;
    // Cleared before the handler runs, because the handler may start the same timer again and that
    // must stay recorded.
    timers[timer] = false;
    switch (timer) {
    case MAC_CONNECT_TIMER: onConnectTimeout(); break;
    case MAC_RESEND_TIMER: onResendTimeout(); break;
    case MAC_PUMP_TIMER: pump(); break;
    default: break;
    }
}

void MacLink::startTimer(MacTimer timer, uint32_t ms)
{
    timers[timer] = true;
    host.startTimer(timer, ms);
}

void MacLink::stopTimer(MacTimer timer)
{
    if (timers[timer]) {
        timers[timer] = false;
        host.stopTimer(timer);
    }
}

MacHeader MacLink::header(uint8_t type, uint32_t sequence) const
{
    MacHeader h;
    h.version = MAC_VERSION;
    h.type = type;
    h.source = getAdapterMac();
    h.destination = peerMac;
    h.sessionId = static_cast<uint16_t>(sessionId);
    h.sequence = sequence;
    return h;
}

void MacLink::sendDatagram(const unsigned char* data, uint32_t length)
{
    uint32_t address = LIMITED_BROADCAST;
    if (!limitedBroadcast && adapterIndex < adapters.size())
        address = adapters[adapterIndex].broadcast;
    // A failed send is only logged: a lost datagram and an unsent one are both made good by the
    // next attempt or resend.
    if (!host.sendDatagram(address, data, length))
        logStream << "sendto failed" << endl;
}

void MacLink::sendHeader(uint8_t type, uint32_t sequence)
{
    unsigned char datagram[MAC_HEADER_SIZE];
    writeMacHeader(datagram, header(type, sequence));
    sendDatagram(datagram, sizeof datagram);
}

// The offset is the segment's place in txBuffer, which differs from its sequence once earlier
// bytes have been acknowledged and erased.
void MacLink::sendSegment(const MacSegment& segment, uint32_t offset)
{
    // Segments always lie inside txBuffer; a stale one is not sent from
    // outside it.
    if (segment.length > MAC_SEGMENT_MAX || offset > txBuffer.size() || segment.length > txBuffer.size() - offset)
        return;
    unsigned char datagram[MAC_DATAGRAM_MAX];
    writeMacHeader(datagram, header(MAC_DATA, segment.sequence));
    memcpy(datagram + MAC_HEADER_SIZE, txBuffer.data() + offset, segment.length);
    sendDatagram(datagram, MAC_HEADER_SIZE + segment.length);
    // All segments share one resend timer, so each send pushes the timeout back to 100 ms from
    // now.
    startTimer(MAC_RESEND_TIMER, RESEND_MS);
}

void MacLink::forgetSegments()
{
    // The resend timer runs only while segments wait for their
    // acknowledgement.
    segments.clear();
    stopTimer(MAC_RESEND_TIMER);
}

bool MacLink::receive(const unsigned char* data, uint32_t size)
{
    // No station of this protocol sends more than one datagram's worth.
    MacHeader h;
    if (size > MAC_DATAGRAM_MAX || !readMacHeader(data, size, h))
        return false;
    // Broadcasts reach every station on the segment, including this one, so addresses and session
    // id must all match before the datagram counts as the peer's.
    if (h.version != MAC_VERSION || h.source != peerMac || h.destination != getAdapterMac() || h.sessionId != sessionId)
        return false;
    switch (h.type) {
    case MAC_ACK: handleAck(h.sequence); break;
    // The subtraction cannot wrap, since readMacHeader has refused anything shorter than a header.
    case MAC_DATA: handleData(h.sequence, data + MAC_HEADER_SIZE, size - MAC_HEADER_SIZE); break;
    default: logStream << "unknown type=" << static_cast<unsigned int>(h.type) << endl; break;
    }
    return true;
}

void MacLink::handleAck(uint32_t sequence)
{
    // The connect timer runs only during session attempts, so this is the peer accepting the
    // session. The timer stops before the listener hears of it, or another attempt would reset the
    // stream.
    if (timers[MAC_CONNECT_TIMER] && sequence == 0 && sendSeq == 0) {
        txBuffer.clear();
        retries = 0;
        forgetSegments();
        stopTimer(MAC_CONNECT_TIMER);
        host.notify(1, string());
        return;
    }
    // The peer still waits for the oldest segment, so nothing is freed and retries keeps its
    // count; pump may still send one more segment.
    if (!segments.empty() && segments[0].sequence == sequence) {
        pump();
        return;
    }
    // Acknowledgements are cumulative and must fall on a segment's end. With segments 0+1450,
    // 1450+1450 and 2900+100, an acknowledgement of 2900 matches the second: 2900 bytes and two
    // segments go, and the third becomes the front. A number inside a segment matches nothing.
    uint32_t acked = 0;
    for (uint32_t i = 0; i < segments.size(); ++i) {
        acked += segments[i].length;
        if (segments[i].sequence + segments[i].length == sequence) {
            retries = 0;
            txBuffer.erase(txBuffer.begin(), txBuffer.begin() + (acked < txBuffer.size() ? acked : txBuffer.size()));
            segments.erase(segments.begin(), segments.begin() + i + 1);
            pump();
            return;
        }
    }
    if (sequence != sendSeq)
        logStream << "out of order ack seq " << sequence << ", expected " << sendSeq << endl;
}

void MacLink::handleData(uint32_t sequence, const unsigned char* data, uint32_t length)
{
    if (sequence == recvSeq) {
        // Advanced before delivery, so that a listener that saves the state from within the call
        // records these bytes as received.
        recvSeq += length;
        host.deliver(data, length);
        // A listener may have closed the connection on what it read.
        if (!host.hasSocket())
            return;
    }
    // The signed difference orders sequence numbers across the wrap at 2^32: recvSeq 5 and
    // sequence 0xFFFFFFFE give 7, an old segment. Old data is acknowledged again because the first
    // acknowledgement may have been lost. Data past a gap gets none, which leaves the peer to
    // resend.
    if (static_cast<int32_t>(recvSeq - sequence) >= 0)
        sendHeader(MAC_ACK, recvSeq);
    else
        logStream << "out of order data recvd seq=" << sequence << ", expected=" << recvSeq << endl;
}

void MacLink::write(uint8_t channel, const unsigned char* data, uint32_t length)
{
    if (!host.hasSocket() || closeWhenAcked)
        return;
    appendFrames(txBuffer, channel, data, length);
    // The short wait lets several small writes share a segment. A running timer is left alone, so
    // steady writing cannot put off the sending.
    if (!timers[MAC_PUMP_TIMER])
        startTimer(MAC_PUMP_TIMER, PUMP_MS);
}

// Sends at most one new segment per call; acknowledgements and the pump timer bring the further
// calls. With 4000 bytes buffered and 1450 in flight, 2550 are unsent, and the next 1450 go out
// from offset 1450.
void MacLink::pump()
{
    stopTimer(MAC_PUMP_TIMER);
    // With the window full the bytes stay in txBuffer until an acknowledgement frees a place and
    // calls here again.
    if (segments.size() >= MAX_IN_FLIGHT)
        return;
    uint32_t inFlight = 0;
    for (uint32_t i = 0; i < segments.size(); ++i)
        inFlight += segments[i].length;
    uint32_t unsent = txBuffer.size() > inFlight ? txBuffer.size() - inFlight : 0;
    if (unsent == 0) {
        if (segments.empty()) {
            stopTimer(MAC_RESEND_TIMER);
            // Everything is acknowledged, so a graceful close that was put off is completed here.
            if (closeWhenAcked)
                close(false, string());
        }
        return;
    }
    MacSegment segment = {sendSeq, unsent < MAC_SEGMENT_MAX ? unsent : static_cast<uint32_t>(MAC_SEGMENT_MAX)};
    segments.add(segment);
    sendSeq += segment.length;
    sendSegment(segment, inFlight);
}

void MacLink::onResendTimeout()
{
    logStream << "resend" << endl;
    // Counts timeouts in a row, as an acknowledgement that frees data sets it back to 0. The 31st
    // closes the connection, after about 3 seconds.
    if (++retries > MAX_RESENDS) {
        close(false, string("timed out"));
        return;
    }
    // Holds because the resend timer is stopped whenever the last segment goes, in pump or
    // forgetSegments.
    ZV_ASSERT_LINE("api/connection", 1009, !segments.empty());
    uint32_t offset = 0;
    for (uint32_t i = 0; i < segments.size(); ++i) {
        sendSegment(segments[i], offset);
        offset += segments[i].length;
    }
}

void MacLink::close(bool graceful, const string& reason)
{
    if (graceful && !txBuffer.empty() && host.hasSocket()) {
        // From here write refuses new data, so the buffer can only drain; pump closes for good
        // once it is empty.
        closeWhenAcked = 1;
        return;
    }
    host.dropSocket();
    forgetSegments();
    txBuffer.clear();
    stopTimer(MAC_CONNECT_TIMER);
    stopTimer(MAC_PUMP_TIMER);
    // Told last, when the socket, timers and buffers are already gone, so a listener that reacts
    // at once finds nothing left of the old session.
    host.notify(0, reason);
}

void MacLink::saveState(nv::message& state)
{
    state.setBool(FIELD_IS_MAC, true);
    state.setRaw(FIELD_PEER_MAC, vector<unsigned char>(peerMac.bytes, peerMac.bytes + 6));
    const MacAddress& own = getAdapterMac();
    state.setRaw(FIELD_ADAPTER_MAC, vector<unsigned char>(own.bytes, own.bytes + 6));
    state.setU32(FIELD_SEND_SEQ, sendSeq);
    state.setU32(FIELD_RECV_SEQ, recvSeq);
    state.setU32(FIELD_SESSION_ID, sessionId);
    state.setBool(FIELD_LIMITED_BROADCAST, limitedBroadcast != 0);
    // The stream now belongs to the other process: bytes still waiting here
    // are gone, so nothing may be sent or resent from them.
    closeWhenAcked = 1;
    txBuffer.clear();
    forgetSegments();
    stopTimer(MAC_PUMP_TIMER);
}

void MacLink::attach(const nv::message& state)
{
    gatherAdapters();
    // The adapter is saved by address because its index may differ in this process. If it is not
    // found, the first one is used.
    MacAddress own(state.getRaw(FIELD_ADAPTER_MAC, vector<unsigned char>()));
    adapterIndex = 0;
    for (uint32_t i = 0; i < adapters.size(); ++i) {
        if (adapters[i].mac == own) {
            adapterIndex = i;
            break;
        }
    }
    peerMac = MacAddress(state.getRaw(FIELD_PEER_MAC, vector<unsigned char>()));
    sendSeq = state.getU32(FIELD_SEND_SEQ, 0);
    recvSeq = state.getU32(FIELD_RECV_SEQ, 0);
    // The wire carries 16 bits; a larger value would never equal the id of a received datagram.
    sessionId = state.getU32(FIELD_SESSION_ID, 0) & 0xFFFF;
    limitedBroadcast = state.getBool(FIELD_LIMITED_BROADCAST, true) ? 1 : 0;
    closeWhenAcked = 0;
    retries = 0;
}

// Leaves the socket open and tells no listener, unlike close, since the session goes on elsewhere.
void MacLink::detach()
{
    forgetSegments();
    stopTimer(MAC_CONNECT_TIMER);
    stopTimer(MAC_PUMP_TIMER);
}

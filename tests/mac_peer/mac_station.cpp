/*
 * Plays the device end of a reliable byte stream over UDP datagrams, with faults that a test can
 * switch on. Datagrams enter through readDatagrams, and handle sorts them into session starts,
 * acknowledgements and data, which takeData adds to the received stream and passes to the relay.
 * The other way, sendStream appends to out, sendSegments sends from it within a window, and
 * acknowledgements remove bytes from its front. The caller must run tick regularly, as lost
 * segments are sent again from there. State is shared without locks, so calls belong on one
 * thread.
 */
#include "tests/mac_peer/mac_station.h"

#include <arpa/inet.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "tests/peer/hex.h"

namespace {

// Header layout: byte 0 is 1, byte 1 the type (0 start, 1 data, 2 acknowledgement), 2 to 7 the
// sender's MAC, 8 to 13 the receiver's, 14 and 15 the session, 18 to 21 the sequence.
const size_t HEADER = 22;
const size_t SEGMENT = 1450;
// Counted in segments, so at most 16 * 1450 = 23200 bytes are unacknowledged at a time.
const size_t WINDOW = 16;

uint32_t be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

} // namespace

uint64_t monotonicMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec) / 1000000;
}

MacStation::MacStation(int u, const std::string& text) : udp(u), started(monotonicMs())
{
    unsigned b[6] = {};
    // Parts that can't be read stay 0.
    sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    for (int i = 0; i < 6; ++i)
        mac[i] = static_cast<uint8_t>(b[i]);
}

void MacStation::readDatagrams()
{
    for (;;) {
        uint8_t buf[2048];
        char control[256];
        sockaddr_in from = {};
        iovec iov = {buf, sizeof buf};
        msghdr m = {};
        m.msg_name = &from;
        m.msg_namelen = sizeof from;
        m.msg_iov = &iov;
        m.msg_iovlen = 1;
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        ssize_t n = recvmsg(udp, &m, 0);
        if (n < 0)
            return;
        // Stays 0 when the datagram brings no packet info; the log then shows it as "D".
        uint32_t to = 0;
        for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO)
                to = reinterpret_cast<in_pktinfo*>(CMSG_DATA(c))->ipi_addr.s_addr;
        }
        handle(std::vector<uint8_t>(buf, buf + n), from, to);
    }
}

void MacStation::handle(const std::vector<uint8_t>& d, const sockaddr_in& from, uint32_t to)
{
    // The length check comes first because the fixed offsets below are read without further
    // checks.
    if (d.size() < HEADER || d[0] != 1 || memcmp(d.data() + 8, mac, 6) != 0)
        return;
    uint8_t type = d[1];
    // The session is stored low byte first, the sequence high byte first; sendDatagram writes them
    // the same way.
    uint16_t id = static_cast<uint16_t>(d[14] | (d[15] << 8));
    uint32_t sequence = be32(d.data() + 18);
    uint64_t now = monotonicMs();
    if (type == 0) {
        // Logged before the switch is looked at, so that ignored starts show up too.
        seen.push_back({type, sequence, d.size() - HEADER, now - started, to});
        if (ignoreStarts > 0) {
            --ignoreStarts;
            ++ignored;
            return;
        }
        // Any accepted start, a repeated one included, begins both streams again at 0 and drops
        // what was queued in out.
        active = true;
        memcpy(client, d.data() + 2, 6);
        session = id;
        clientPort = ntohs(from.sin_port);
        recvSeq = 0;
        ackedSeq = 0;
        out.clear();
        inFlight = 0;
        held.clear();
        ++accepted;
        sendDatagram(2, 0, nullptr, 0);
        return;
    }
    if (!active || memcmp(d.data() + 2, client, 6) != 0 || id != session)
        return;
    seen.push_back({type, sequence, d.size() - HEADER, now - started, to});
    if (type == 2) {
        // Unsigned, so it works across the wrap of the sequence. With ackedSeq 1450 and inFlight
        // 2900, an acknowledgement of 2900 advances by 1450, while an old one of 0 gives
        // 4294965846, more than inFlight, and is ignored.
        uint32_t advance = sequence - ackedSeq;
        if (advance == 0 || advance > inFlight)
            return;
        // out[0] must stay the byte at ackedSeq, so the two move together. The smaller inFlight
        // then makes room for new segments.
        out.erase(out.begin(), out.begin() + advance);
        ackedSeq = sequence;
        inFlight -= advance;
        resends = 0;
        sendSegments(false);
        return;
    }
    if (type != 1)
        return;
    if (dropData > 0) {
        --dropData;
        return;
    }
    // Holds one datagram until the next one has been taken, which swaps the two. While one is held
    // the next goes through, so "reorder 2" swaps two pairs.
    if (reorder > 0 && held.empty()) {
        --reorder;
        held = d;
        return;
    }
    takeData(d);
    if (duplicate > 0) {
        --duplicate;
        takeData(d);
    }
    if (!held.empty()) {
        std::vector<uint8_t> late;
        late.swap(held);
        takeData(late);
    }
}

void MacStation::takeData(const std::vector<uint8_t>& d)
{
    uint32_t sequence = be32(d.data() + 18);
    size_t n = d.size() - HEADER;
    // Just the next expected bytes are taken. The second copy of a duplicate lies behind recvSeq
    // by then and adds nothing.
    if (sequence == recvSeq) {
        received.insert(received.end(), d.begin() + HEADER, d.end());
        if (relay >= 0 && n) {
            ssize_t w = ::write(relay, d.data() + HEADER, n);
            (void)w;
        }
        recvSeq += static_cast<uint32_t>(n);
    }
    // With recvSeq 100, data at 150 gives -50 and no answer, as there is a gap. A repeat from 50
    // gives 50 and is acknowledged again, because the client may have missed the first
    // acknowledgement.
    if (static_cast<int32_t>(recvSeq - sequence) < 0 || noAck)
        return;
    if (dropAcks > 0) {
        --dropAcks;
        return;
    }
    sendDatagram(2, recvSeq, nullptr, 0);
}

void MacStation::sendDatagram(uint8_t type, uint32_t sequence, const uint8_t* payload, size_t n)
{
    std::vector<uint8_t> d(HEADER);
    d[0] = 1;
    d[1] = type;
    memcpy(d.data() + 2, mac, 6);
    memcpy(d.data() + 8, client, 6);
    d[14] = static_cast<uint8_t>(session);
    d[15] = static_cast<uint8_t>(session >> 8);
    d[16] = 0x0F;
    d[17] = 0x90;
    d[18] = static_cast<uint8_t>(sequence >> 24);
    d[19] = static_cast<uint8_t>(sequence >> 16);
    d[20] = static_cast<uint8_t>(sequence >> 8);
    d[21] = static_cast<uint8_t>(sequence);
    if (n)
        d.insert(d.end(), payload, payload + n);
    // A station without an address of its own answers by broadcast.
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(clientPort);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    sendto(udp, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

void MacStation::sendSegments(bool all)
{
    size_t at = all ? 0 : inFlight;
    size_t segments = 0;
    // Counts what is already on its way, rounded up: 3000 bytes in flight are 3 segments and leave
    // room for 13.
    for (size_t k = 0; k < at; k += SEGMENT)
        ++segments;
    while (at < out.size() && segments < WINDOW) {
        size_t n = out.size() - at < SEGMENT ? out.size() - at : SEGMENT;
        // A lost segment still counts as sent below, so it comes back through the resend in tick.
        if (loseOwn > 0)
            --loseOwn;
        else
            sendDatagram(1, ackedSeq + static_cast<uint32_t>(at), out.data() + at, n);
        at += n;
        ++segments;
        if (at > inFlight)
            inFlight = at;
        resendAt = monotonicMs() + 100;
    }
    if (all)
        resendAt = monotonicMs() + 100;
}

void MacStation::sendStream(const uint8_t* data, size_t n)
{
    out.insert(out.end(), data, data + n);
    if (active)
        sendSegments(false);
}

void MacStation::tick(uint64_t now)
{
    if (!active || inFlight == 0 || now < resendAt)
        return;
    ++resends;
    // Our own segments again, from the oldest unacknowledged byte.
    size_t keep = inFlight;
    // Makes sendSegments start at out[0] again. inFlight mustn't end up below what was sent
    // before, or handle would refuse an acknowledgement for those bytes.
    inFlight = 0;
    sendSegments(false);
    if (inFlight < keep)
        inFlight = keep;
}

std::string MacStation::command(const std::string& line)
{
    if (line == "info") {
        char text[64];
        snprintf(text, sizeof text, "mac %02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
                 mac[5]);
        return text;
    }
    if (line.compare(0, 4, "set ") == 0) {
        size_t space = line.find(' ', 4);
        if (space == std::string::npos)
            return "error set";
        std::string key = line.substr(4, space - 4);
        // For "set dropdata 3" the key is "dropdata" and the value 3. Most switches count down
        // once per use; noack stays on until it is set to 0. Text that isn't a number counts as 0.
        int value = atoi(line.c_str() + space + 1);
        int* target = key == "ignore"      ? &ignoreStarts
                      : key == "noack"     ? &noAck
                      : key == "dropacks"  ? &dropAcks
                      : key == "dropdata"  ? &dropData
                      : key == "duplicate" ? &duplicate
                      : key == "reorder"   ? &reorder
                      : key == "lose"      ? &loseOwn
                                           : nullptr;
        if (!target)
            return "error unknown switch " + key;
        *target = value;
        return "ok";
    }
    if (line == "log") {
        std::string s = "log " + std::to_string(seen.size());
        for (const Seen& e : seen) {
            char item[96];
            snprintf(item, sizeof item, " %u:%u:%zu:%llu:%s", e.type, e.sequence, e.length,
                     static_cast<unsigned long long>(e.ms), e.to == htonl(INADDR_BROADCAST) ? "L" : "D");
            s += item;
        }
        return s;
    }
    if (line == "reset") {
        // The session, both streams' positions and the accepted and ignored counts stay as they
        // are.
        ignoreStarts = noAck = dropAcks = dropData = duplicate = reorder = loseOwn = 0;
        seen.clear();
        received.clear();
        return "ok";
    }
    if (line == "clear") {
        seen.clear();
        received.clear();
        return "ok";
    }
    if (line == "received")
        return "bytes " + peerHex(received.data(), received.size());
    if (line == "state") {
        // "waiting" covers bytes in flight as well as those not sent yet.
        return "state accepted " + std::to_string(accepted) + " ignored " + std::to_string(ignored) + " recv " +
               std::to_string(recvSeq) + " acked " + std::to_string(ackedSeq) + " waiting " +
               std::to_string(out.size());
    }
    if (line.compare(0, 5, "send ") == 0) {
        std::vector<uint8_t> bytes = peerUnhex(line.substr(5));
        sendStream(bytes.data(), bytes.size());
        return "ok";
    }
    return "error unknown command";
}

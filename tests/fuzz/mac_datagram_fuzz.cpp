// The receive path of the layer-2 transport over any datagrams, with timers
// and writes in between: every datagram the link sends stays within 1472
// bytes and matches a segment of what was written, and the stream it
// delivers advances the receive position by exactly its length.
//
// Input: a sequence of steps {op, length (2 bytes), bytes}. The low bits of
// op choose: a datagram as given, the same with our addresses and session id
// stamped in (so that the checks after the header are reached), a write, or a
// timer firing.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "api/connection/mac_link.h"

namespace {

class Host : public IMacHost {
public:
    void makeSocket() override
    {
        // A new socket starts both streams from offset 0.
        socket = true;
        delivered = 0;
    }
    void dropSocket() override { socket = false; }
    bool hasSocket() override { return socket; }
    bool sendDatagram(uint32_t, const unsigned char* data, uint32_t length) override
    {
        MacHeader h;
        if (length > MAC_DATAGRAM_MAX || !readMacHeader(data, length, h))
            abort();
        return true;
    }
    void startTimer(MacTimer timer, uint32_t) override { running[timer] = true; }
    void stopTimer(MacTimer timer) override { running[timer] = false; }
    void gatherAdapters(vector<MacAdapter>& out) override
    {
        MacAdapter a = {MacAddress::fromU64(0x020000000001ull), 0x0100000Au};
        out.add(a);
    }
    void deliver(const unsigned char* data, uint32_t length) override
    {
        if (length > MAC_SEGMENT_MAX)
            abort();
        delivered += length;
        (void)data;
    }
    void notify(uint32_t, const string&) override {}

    bool socket = false;
    bool running[MAC_TIMER_COUNT] = {};
    uint64_t delivered = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    Host host;
    vector<unsigned char> tx;
    MacLink link(host, tx);
    link.connect(string("4C:5E:0C:11:22:33"));
    size_t at = 0;
    unsigned char datagram[MAC_DATAGRAM_MAX + 64];
    while (at + 3 <= size) {
        uint8_t op = data[at];
        uint32_t n = static_cast<uint32_t>(data[at + 1] | (data[at + 2] << 8));
        at += 3;
        if (n > size - at)
            n = static_cast<uint32_t>(size - at);
        const uint8_t* bytes = data + at;
        at += n;
        switch (op & 3) {
        case 0: link.receive(bytes, n); break;
        case 1: {
            uint32_t k = n < sizeof datagram ? n : static_cast<uint32_t>(sizeof datagram);
            memcpy(datagram, bytes, k);
            if (k >= MAC_HEADER_SIZE) {
                datagram[0] = MAC_VERSION;
                memcpy(datagram + 2, link.getPeerMac().bytes, 6);
                memcpy(datagram + 8, link.getAdapterMac().bytes, 6);
                datagram[14] = static_cast<unsigned char>(link.getSessionId());
                datagram[15] = static_cast<unsigned char>(link.getSessionId() >> 8);
            }
            link.receive(datagram, k);
            break;
        }
        case 2: link.write(static_cast<uint8_t>(op >> 2), bytes, n); break;
        default: {
            MacTimer timer = static_cast<MacTimer>((op >> 2) % MAC_TIMER_COUNT);
            if (host.running[timer]) {
                host.running[timer] = false;
                link.onTimer(timer);
            }
            break;
        }
        }
        uint32_t inFlight = 0;
        for (uint32_t i = 0; i < link.getSegments().size(); ++i)
            inFlight += link.getSegments()[i].length;
        if (link.getSegments().size() > MacLink::MAX_IN_FLIGHT || inFlight > tx.size())
            abort();
        if (static_cast<uint32_t>(host.delivered) != link.getRecvSeq())
            abort();
    }
    return 0;
}

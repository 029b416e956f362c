#pragma once
// The reliable stream of the layer-2 transport, apart from sockets and
// timers: session attempts over the adapters by limited and directed
// broadcast, data segments of at most 1450 bytes with at most 16 in flight,
// acknowledgements, resends and the graceful close. MacConnection runs it
// over the system; tests run it over a host of their own.
#include <stdint.h>

#include "api/connection/mac_datagram.h"
#include "api/connection/mac_host.h"
#include "foundation/message.h"
#include "foundation/string.h"
#include "foundation/vector.h"

struct MacSegment {
    uint32_t sequence;
    uint32_t length;
};

class MacLink {
public:
    enum : uint32_t {
        MAX_IN_FLIGHT = 16,
        RESEND_MS = 100,
        CONNECT_RETRY_MS = 100,
        PUMP_MS = 1,
        CONNECT_PASSES = 10,
        MAX_RESENDS = 30,
    };

    // txBuffer is the connection's: the framed bytes not yet acknowledged,
    // from the oldest unacknowledged byte on.
    MacLink(IMacHost& host, vector<unsigned char>& txBuffer);

    // Starts the session attempts; a text that is not a MAC address does
    // nothing at all and answers false.
    bool connect(const string& text);
    void write(uint8_t channel, const unsigned char* data, uint32_t length);
    void close(bool graceful, const string& reason);
    // Handles one received datagram; answers false when it is not ours,
    // which ends the reading pass.
    bool receive(const unsigned char* data, uint32_t size);
    void onTimer(MacTimer timer);

    // Fields 4 to 10 of the hand-over state; afterwards nothing more is sent.
    void saveState(nv::message& state);
    // Takes over a session described by saveState; the socket is the host's.
    void attach(const nv::message& state);
    // Stops the timers of a connection whose socket went to another process.
    void detach();

    bool isTimerRunning(MacTimer timer) const { return timers[timer]; }
    const MacAddress& getPeerMac() const { return peerMac; }
    const MacAddress& getAdapterMac() const;
    uint32_t getAdapterIndex() const { return adapterIndex; }
    const vector<MacAdapter>& getAdapters() const { return adapters; }
    const vector<MacSegment>& getSegments() const { return segments; }
    uint32_t getSessionId() const { return sessionId; }
    uint32_t getSendSeq() const { return sendSeq; }
    uint32_t getRecvSeq() const { return recvSeq; }
    uint32_t getRetries() const { return retries; }
    bool isLimitedBroadcast() const { return limitedBroadcast != 0; }
    bool isClosingWhenAcked() const { return closeWhenAcked != 0; }

private:
    void gatherAdapters();
    void newSocket();
    void startAttempt();
    void onConnectTimeout();
    void onResendTimeout();
    void pump();
    void sendSegment(const MacSegment& segment, uint32_t offset);
    void sendHeader(uint8_t type, uint32_t sequence);
    void sendDatagram(const unsigned char* data, uint32_t length);
    void handleAck(uint32_t sequence);
    void handleData(uint32_t sequence, const unsigned char* data, uint32_t length);
    void forgetSegments();
    void startTimer(MacTimer timer, uint32_t ms);
    void stopTimer(MacTimer timer);
    MacHeader header(uint8_t type, uint32_t sequence) const;

    IMacHost& host;
    vector<unsigned char>& txBuffer;
    vector<MacAdapter> adapters;
    MacAddress peerMac;
    uint32_t sessionId;
    vector<MacSegment> segments;
    uint8_t limitedBroadcast;
    uint8_t closeWhenAcked;
    uint32_t adapterIndex;
    uint32_t sendSeq;
    uint32_t recvSeq;
    uint32_t retries;
    bool timers[MAC_TIMER_COUNT];
};

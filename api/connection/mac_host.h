#pragma once
// What the layer-2 transport's protocol core needs from the system: one UDP
// socket that sends to port 20561, three one-shot timers, the adapter list,
// and the connection it serves (received stream bytes and state events).
#include <stdint.h>

#include "api/connection/mac_adapter.h"
#include "foundation/string.h"
#include "foundation/vector.h"

enum MacTimer { MAC_RESEND_TIMER, MAC_CONNECT_TIMER, MAC_PUMP_TIMER, MAC_TIMER_COUNT };

class IMacHost {
public:
    virtual ~IMacHost() {}
    // Closes the old socket, if any, and makes a broadcast socket bound to
    // any port with read notifications. Set-up failures are logged; the
    // session attempts go on regardless.
    virtual void makeSocket() = 0;
    // Turns off and closes the socket, if any.
    virtual void dropSocket() = 0;
    virtual bool hasSocket() = 0;
    // Sends one datagram to port 20561 at the IPv4 address (network byte
    // order); answers whether anything was sent.
    virtual bool sendDatagram(uint32_t address, const unsigned char* data, uint32_t length) = 0;
    // One-shot; starting a running timer starts it again. When it fires the
    // host calls MacLink::onTimer.
    virtual void startTimer(MacTimer timer, uint32_t ms) = 0;
    virtual void stopTimer(MacTimer timer) = 0;
    // Usable adapters in the system's order; may leave the list empty.
    virtual void gatherAdapters(vector<MacAdapter>& adapters) = 0;
    // Stream bytes in order, for the frame layer.
    virtual void deliver(const unsigned char* data, uint32_t length) = 0;
    virtual void notify(uint32_t state, const string& text) = 0;
};

/*
 * Binds a MacLink to the system by standing on both sides of it. Callers use it as a Connection,
 * while the link reaches back through the privately inherited IMacHost for its socket, timers and
 * adapter list, and to hand over received bytes and state changes. The private base keeps those
 * callbacks out of reach of outside callers.
 */
#pragma once
// The byte stream over the layer-2 transport: one UDP socket on a null
// window that sends to port 20561 by broadcast, the protocol in MacLink.
#include <winsock2.h>

#include "api/connection/connection.h"
#include "api/connection/socket_handle.h"
#include "api/connection/mac_host.h"
#include "api/connection/mac_link.h"

class IWindow;

class MacConnection : public Connection, private IMacHost {
public:
    enum : uint64_t { NO_SOCKET = NO_SOCKET_HANDLE };

    MacConnection();
    ~MacConnection() override;

    string getHost() override;
    uint32_t getPort() override;
    void connect(const string& address, uint32_t port) override;
    void close(bool graceful, const string& reason) override;
    nv::message saveState() override;
    bool isOpen() override;
    void write(uint8_t channel, const unsigned char* data, uint32_t length) override;
    void describeState(const char* texts[4], bool detach) override;
    void attach(const nv::message& state) override;

    uint64_t getSocket() const { return socket; }
    const MacLink& getLink() const { return link; }

private:
    // IMacHost
    void makeSocket() override;
    void dropSocket() override;
    bool hasSocket() override;
    bool sendDatagram(uint32_t address, const unsigned char* data, uint32_t length) override;
    void startTimer(MacTimer timer, uint32_t ms) override;
    void stopTimer(MacTimer timer) override;
    void gatherAdapters(vector<MacAdapter>& adapters) override;
    void deliver(const unsigned char* data, uint32_t length) override;
    void notify(uint32_t state, const string& text) override;

    void onSocketEvent(IEvent* event);
    void onResendTimer(IEvent* event);
    void onConnectTimer(IEvent* event);
    void onPumpTimer(IEvent* event);
    void fire(MacTimer timer);
    void selectEvents(long events);
    void readDatagrams();

    Reference<IWindow> socketWindow;
    uint64_t socket;
    string host;
    // Keeps references to its host and to the transmit buffer, not copies, so it must not outlive
    // either of them.
    MacLink link;
    // One slot for each MacTimer value, here and in timerIds.
    Reference<EventListener> timerListeners[MAC_TIMER_COUNT];
    unsigned int timerIds[MAC_TIMER_COUNT];
    // Room for the whole handle and all three numbers.
    char describedState[64];
    // Twelve hex digits, five separators and the terminator make 18.
    char describedMac[18];
};

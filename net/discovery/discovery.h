#pragma once
// Neighbour discovery on the local segments: probes by IPv4 broadcast and
// IPv6 all-nodes multicast to UDP port 5678, answers read on that port, a
// 2.4 s scan every 30 to 33 s while somebody is subscribed.
#include <stdint.h>

#include "foundation/timer_handle.h"
#include "foundation/vector.h"
#include "net/discovery/discovery_service.h"

class IEvent;
class IWindow;

class Discovery : public DiscoveryService {
public:
    enum : uint32_t { PORT = 5678, SCAN_MS = 2400, RESCAN_MS = 30000, RESCAN_SPREAD = 3000, BIND_RETRY_MS = 500 };
    enum : uint64_t { NO_SOCKET = 0xFFFFFFFFFFFFFFFFull };

    Discovery();
    ~Discovery() override;

    bool isScanning() const { return scanTimer != NO_TIMER; }
    bool isWaiting() const { return rescanTimer != NO_TIMER; }

protected:
    void startScanning() override;
    void stopScanning() override;
    void refresh() override;

private:
    void scan();
    void sendProbe();
    void closeSockets();
    void onScanEnd(IEvent* event);
    void onRescan(IEvent* event);
    void onRead4(IEvent* event);
    void onRead6(IEvent* event);
    void readAnswers(uint64_t socket, bool ipv6);
    void stopTimers();

    uint64_t socket4;
    uint64_t socket6;
    vector<uint64_t> directedSockets;
    Reference<IWindow> window4;
    Reference<IWindow> window6;
    uint32_t rescanTimer;
    uint32_t scanTimer;
    Reference<EventListener> scanEndListener;
    Reference<EventListener> rescanListener;
};

// The singleton: made once by startDiscovery, released by stopDiscovery.
void startDiscovery();
void stopDiscovery();
Discovery* getDiscovery();

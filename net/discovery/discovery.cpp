/*
 * Runs neighbour discovery as a cycle of two one-shot timers. scan opens the sockets, arms the
 * scan timer and sends a probe; when that timer fires, onScanEnd closes the sockets and arms the
 * rescan timer, which leads back to scan. Incoming datagrams are announced as window messages to
 * two hidden windows, whose listeners call readAnswers, and that hands each datagram to
 * takeAnswer. Sockets and timer ids are reset to NO_SOCKET and NO_TIMER when closed or fired, and
 * the other methods rely on those values to know the current phase.
 */
#include "net/discovery/discovery.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <stdio.h>
#include <stdlib.h>

#include "api/connection/routing_host.h"
#include "foundation/event.h"
#include "foundation/stream.h"
#include "kwt/window/msg_event.h"
#include "kwt/window/null_window.h"

namespace {

// Lies in the range from WM_APP (0x8000) that Windows leaves to applications, so it cannot clash
// with a system message.
const unsigned int SOCKET_MESSAGE = 0x8001;
const uint32_t MAX_ANSWER = 1024;
const unsigned char PROBE[4] = {0, 0, 0, 0};

Discovery* theDiscovery = nullptr;

// The two sentinels need an explicit mapping: on a 32-bit build INVALID_SOCKET is 0xFFFFFFFF,
// which widened to 64 bits would not equal NO_SOCKET.
SOCKET toSocket(uint64_t s) { return s == Discovery::NO_SOCKET ? INVALID_SOCKET : static_cast<SOCKET>(s); }
uint64_t fromSocket(SOCKET s) { return s == INVALID_SOCKET ? Discovery::NO_SOCKET : static_cast<uint64_t>(s); }

// Call it straight after the failing call, before cleanup such as closesocket can replace the last
// error.
void logError(const char* what) { logStream << what << ": " << WSAGetLastError() << endl; }

// Takes the handle by reference and resets it, so closing twice does nothing the second time.
void closeSocket(uint64_t& s)
{
    if (s == Discovery::NO_SOCKET)
        return;
    // Cancels further notifications before the handle goes away. A message already queued can
    // still arrive; readAnswers then finds NO_SOCKET and returns.
    WSAAsyncSelect(toSocket(s), nullptr, 0, 0);
    closesocket(toSocket(s));
    s = Discovery::NO_SOCKET;
}

bool nonBlocking(SOCKET s)
{
    // readAnswers depends on this mode: its loop ends when recvfrom fails on an empty queue, where
    // a blocking socket would stall the thread.
    u_long on = 1;
    return ioctlsocket(s, FIONBIO, &on) == 0;
}

void broadcastOn(SOCKET s)
{
    // Windows refuses to send to a broadcast address from a socket without this option.
    BOOL on = TRUE;
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
}

// Directed broadcasts of every IPv4 adapter with a prefix; the limited
// broadcast when there are none.
vector<uint32_t> broadcastAddresses()
{
    vector<uint32_t> out;
    ULONG size = 32768;
    vector<unsigned char> buffer(size);
    IP_ADAPTER_ADDRESSES* adapters = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
    if (GetAdaptersAddresses(AF_INET, GAA_FLAG_INCLUDE_PREFIX, nullptr, adapters, &size) == NO_ERROR) {
        for (IP_ADAPTER_ADDRESSES* a = adapters; a; a = a->Next) {
            // Only the first prefix of an adapter is used. The list is filled in because
            // GAA_FLAG_INCLUDE_PREFIX was passed.
            IP_ADAPTER_PREFIX* p = a->FirstPrefix;
            if (!p || !p->Address.lpSockaddr || p->Address.lpSockaddr->sa_family != AF_INET)
                continue;
            uint32_t address = ntohl(reinterpret_cast<sockaddr_in*>(p->Address.lpSockaddr)->sin_addr.s_addr);
            uint32_t mask = p->PrefixLength >= 32  ? 0xFFFFFFFFu
                            : p->PrefixLength == 0 ? 0
                                                   : ~(0xFFFFFFFFu >> p->PrefixLength);
            out.add(address | ~mask);
        }
    }
    // Also reached when GetAdaptersAddresses fails, so the caller gets at least one target.
    if (out.empty())
        out.add(0xFFFFFFFFu);
    return out;
}

} // namespace

Discovery::Discovery()
    : socket4(NO_SOCKET), socket6(NO_SOCKET), rescanTimer(NO_TIMER), scanTimer(NO_TIMER),
      scanEndListener(createListener(this, &Discovery::onScanEnd)),
      rescanListener(createListener(this, &Discovery::onRescan))
{
    // One window per address family lets the listener know which socket a message is about without
    // decoding it.
    window4 = createNullWindow(SOCKET_MESSAGE, createListener(this, &Discovery::onRead4));
    window6 = createNullWindow(SOCKET_MESSAGE, createListener(this, &Discovery::onRead6));
}

Discovery::~Discovery()
{
    logStream << "~Discovery" << endl;
    // Sockets and timers go first, so that neither can call back into the object while its windows
    // are destroyed.
    stopScanning();
    if (window4)
        window4->destroy();
    if (window6)
        window6->destroy();
    window4 = nullptr;
    window6 = nullptr;
}

void Discovery::startScanning()
{
    logStream << " discovery started" << endl;
    scan();
}

void Discovery::stopTimers()
{
    IRoutingHost* host = getRoutingHost();
    if (rescanTimer != NO_TIMER)
        host->removeTimerByID(rescanTimer);
    if (scanTimer != NO_TIMER)
        host->removeTimerByID(scanTimer);
    rescanTimer = NO_TIMER;
    scanTimer = NO_TIMER;
}

void Discovery::stopScanning()
{
    logStream << "discovery stopped" << endl;
    closeSockets();
    stopTimers();
}

void Discovery::closeSockets()
{
    for (uint32_t i = 0; i < directedSockets.size(); ++i)
        closeSocket(directedSockets[i]);
    directedSockets.clear();
    closeSocket(socket4);
    closeSocket(socket6);
}

void Discovery::scan()
{
    logStream << "rescaning" << endl;
    // Either the timer has just fired or the caller has dealt with it, so no rescan is pending
    // from here on.
    rescanTimer = NO_TIMER;
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);

    SOCKET s4 = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s4 == INVALID_SOCKET) {
        logError("socket");
        return;
    }
    nonBlocking(s4);
    sockaddr_in any = {};
    any.sin_family = AF_INET;
    any.sin_port = htons(PORT);
    // The port may be held by another program. Binding comes before the other sockets are opened,
    // so only s4 needs closing before the retry in 500 ms.
    if (bind(s4, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
        logError("bind");
        closesocket(s4);
        rescanTimer = getRoutingHost()->addTimer(BIND_RETRY_MS, rescanListener, nullptr, false);
        return;
    }
    socket4 = fromSocket(s4);
    broadcastOn(s4);

    vector<uint32_t> targets = broadcastAddresses();
    for (uint32_t i = 0; i < targets.size(); ++i) {
        SOCKET d = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        if (d == INVALID_SOCKET) {
            logError("socket");
            continue;
        }
        nonBlocking(d);
        broadcastOn(d);
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        to.sin_port = htons(PORT);
        to.sin_addr.s_addr = htonl(targets[i]);
        char text[16];
        snprintf(text, sizeof text, "%u.%u.%u.%u", targets[i] >> 24, (targets[i] >> 16) & 255, (targets[i] >> 8) & 255,
                 targets[i] & 255);
        logStream << "connecting to " << text << endl;
        // connect on a UDP socket sends nothing; it fixes the destination so that sendProbe can
        // use plain send. A target that fails is skipped and the others are still tried.
        if (connect(d, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            logError("connect");
            closesocket(d);
            continue;
        }
        directedSockets.add(fromSocket(d));
    }

    // IPv6 is optional: on failure socket6 stays NO_SOCKET and the scan goes on over IPv4.
    SOCKET s6 = ::socket(AF_INET6, SOCK_DGRAM, IPPROTO_UDP);
    if (s6 != INVALID_SOCKET) {
        nonBlocking(s6);
        sockaddr_in6 any6 = {};
        any6.sin6_family = AF_INET6;
        any6.sin6_port = htons(PORT);
        ipv6_mreq group = {};
        inet_pton(AF_INET6, "ff02::1", &group.ipv6mr_multiaddr);
        if (bind(s6, reinterpret_cast<sockaddr*>(&any6), sizeof any6) != 0) {
            logError("bind6");
            closesocket(s6);
        } else if (setsockopt(s6, IPPROTO_IPV6, IPV6_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&group),
                              sizeof group) != 0) {
            logError("IPV6_ADD_MEMBERSHIP");
            closesocket(s6);
        } else {
            socket6 = fromSocket(s6);
        }
    }

    // Notifications are requested for the two sockets bound to PORT, not for the directed ones,
    // which serve for sending.
    if (window4)
        WSAAsyncSelect(s4, window4->getHandle(), SOCKET_MESSAGE, FD_READ);
    if (socket6 != NO_SOCKET && window6)
        WSAAsyncSelect(toSocket(socket6), window6->getHandle(), SOCKET_MESSAGE, FD_READ);
    // Armed before the probe is sent. sendProbe only logs failures, so the scan ends after 2400 ms
    // even if nothing could be sent.
    scanTimer = getRoutingHost()->addTimer(SCAN_MS, scanEndListener, nullptr, false);
    sendProbe();
}

void Discovery::sendProbe()
{
    // socket4 is bound to PORT, so this probe also carries 5678 as its source port, and replies
    // sent to that port arrive on the same socket.
    sockaddr_in all = {};
    all.sin_family = AF_INET;
    all.sin_port = htons(PORT);
    all.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    if (sendto(toSocket(socket4), reinterpret_cast<const char*>(PROBE), sizeof PROBE, 0,
               reinterpret_cast<sockaddr*>(&all), sizeof all) < 0)
        perror("sendto old");
    for (uint32_t i = 0; i < directedSockets.size(); ++i)
        if (send(toSocket(directedSockets[i]), reinterpret_cast<const char*>(PROBE), sizeof PROBE, 0) < 0)
            logError("sendto");
    if (socket6 != NO_SOCKET) {
        sockaddr_in6 nodes = {};
        nodes.sin6_family = AF_INET6;
        nodes.sin6_port = htons(PORT);
        inet_pton(AF_INET6, "ff02::1", &nodes.sin6_addr);
        if (sendto(toSocket(socket6), reinterpret_cast<const char*>(PROBE), sizeof PROBE, 0,
                   reinterpret_cast<sockaddr*>(&nodes), sizeof nodes) < 0)
            logError("sendto6");
    }
}

void Discovery::onScanEnd(IEvent*)
{
    scanTimer = NO_TIMER;
    closeSockets();
    // The wait is 30000 to 32999 ms, as the remainder runs from 0 to 2999.
    rescanTimer = getRoutingHost()->addTimer(RESCAN_MS + rand() % RESCAN_SPREAD, rescanListener, nullptr, false);
}

void Discovery::onRescan(IEvent*)
{
    rescanTimer = NO_TIMER;
    scan();
}

void Discovery::refresh()
{
    // A running scan must be torn down first: its socket still holds PORT, and scan would
    // overwrite the handles.
    if (scanTimer != NO_TIMER) {
        getRoutingHost()->removeTimerByID(scanTimer);
        scanTimer = NO_TIMER;
        closeSockets();
    }
    forgetNeighbours();
    // A pending rescan left in place would start a second cycle beside the one begun below.
    if (rescanTimer != NO_TIMER) {
        getRoutingHost()->removeTimerByID(rescanTimer);
        rescanTimer = NO_TIMER;
    }
    scan();
}

void Discovery::onRead4(IEvent*) { readAnswers(socket4, false); }

void Discovery::onRead6(IEvent*) { readAnswers(socket6, true); }

void Discovery::readAnswers(uint64_t s, bool ipv6)
{
    if (s == NO_SOCKET)
        return;
    // Handling an answer can run subscriber code that drops the last outside reference; this one
    // keeps the object alive until the loop is done.
    Reference<Discovery> self(this);
    unsigned char buffer[MAX_ANSWER];
    for (;;) {
        sockaddr_storage from = {};
        int fromLength = sizeof from;
        int n = recvfrom(toSocket(s), reinterpret_cast<char*>(buffer), sizeof buffer, 0,
                         reinterpret_cast<sockaddr*>(&from), &fromLength);
        // A datagram longer than the buffer is read as its first 1024 bytes.
        if (n < 0 && WSAGetLastError() == WSAEMSGSIZE)
            n = sizeof buffer;
        // Normally this is the empty queue of a non-blocking socket; other errors end the loop the
        // same way.
        if (n < 0)
            return;
        NeighbourSource source = {};
        if (from.ss_family == AF_INET6) {
            const sockaddr_in6* a = reinterpret_cast<const sockaddr_in6*>(&from);
            memcpy(source.address.bytes, &a->sin6_addr, 16);
            source.scope = a->sin6_scope_id;
            source.ipv6 = ipv6;
        } else {
            const sockaddr_in* a = reinterpret_cast<const sockaddr_in*>(&from);
            source = ipv4Source(reinterpret_cast<const unsigned char*>(&a->sin_addr));
        }
        // Stopping here does not strand queued datagrams: after a recvfrom, Winsock posts FD_READ
        // again if more data is waiting.
        if (takeAnswer(buffer, static_cast<uint32_t>(n), source) == ANSWER_NO_MAC)
            return;
        // The socket may have closed while subscribers heard the answer.
        if ((ipv6 ? socket6 : socket4) != s)
            return;
    }
}

void startDiscovery()
{
    if (theDiscovery)
        return;
    theDiscovery = new Discovery();
    // This is the reference that stopDiscovery releases.
    theDiscovery->addRef();
}

void stopDiscovery()
{
    // The global is cleared before the release, so getDiscovery already answers null while the
    // object is being torn down.
    Discovery* gone = theDiscovery;
    theDiscovery = nullptr;
    if (gone)
        gone->release();
}

// Null before startDiscovery and after stopDiscovery. No reference is added for the caller.
Discovery* getDiscovery() { return theDiscovery; }

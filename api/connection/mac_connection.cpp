/*
 * Carries the device connection over UDP datagrams. The link member runs the session; this class
 * gives it the socket, the timers, the adapter list and the way back to the listeners. Arriving
 * datagrams are announced by messages to a hidden window, read in readDatagrams and passed to
 * link, and the stream bytes handed to deliver go through the inbox to readFrames. For a
 * hand-over, saveState and describeState give out the socket's number, and attach takes it up
 * again.
 */
#include "api/connection/mac_connection.h"

#include <iphlpapi.h>
#include <stdio.h>
#include <string.h>

#include "api/connection/socket_error_text.h"
#include "api/connection/socket_handle.h"
#include "foundation/event.h"
#include "foundation/ip4_address.h"
#include "foundation/stream.h"
#include "kwt/timer/timer_manager.h"
#include "kwt/window/msg_event.h"
#include "kwt/window/null_window.h"

static const unsigned int SOCKET_MESSAGE = 0x8001;
// An adapter list that needs more room makes GetAdaptersAddresses fail, and gatherAdapters then
// adds nothing.
static const ULONG ADAPTER_BUFFER_SIZE = 32768;

static void startWinsock()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
}

MacConnection::MacConnection() : socket(NO_SOCKET), link(*this, txBuffer)
{
    socketWindow = createNullWindow(SOCKET_MESSAGE, createListener(this, &MacConnection::onSocketEvent));
    timerListeners[MAC_RESEND_TIMER] = createListener(this, &MacConnection::onResendTimer);
    timerListeners[MAC_CONNECT_TIMER] = createListener(this, &MacConnection::onConnectTimer);
    timerListeners[MAC_PUMP_TIMER] = createListener(this, &MacConnection::onPumpTimer);
    // startTimer begins with stopTimer, which would pass an unset id to removeTimerByID if these
    // did not start as NO_TIMER.
    for (unsigned int& id : timerIds)
        id = NO_TIMER;
    describedState[0] = 0;
    describedMac[0] = 0;
}

MacConnection::~MacConnection()
{
    logStream << "~MacConnection" << endl;
    // Must come before the window goes: cancelling the socket's notifications needs the window's
    // handle.
    dropSocket();
    if (socketWindow)
        socketWindow->destroy();
    socketWindow = nullptr;
    for (int t = 0; t < MAC_TIMER_COUNT; ++t)
        stopTimer(static_cast<MacTimer>(t));
}

string MacConnection::getHost() { return host; }

uint32_t MacConnection::getPort() { return MAC_PORT; }

bool MacConnection::isOpen() { return socket != NO_SOCKET; }

bool MacConnection::hasSocket() { return socket != NO_SOCKET; }

void MacConnection::connect(const string& address, uint32_t)
{
    // Keeps the object alive to the end of the call, since a listener told of the outcome may
    // release the connection while members are still to be used.
    Reference<Connection> self(this);
    // Without its window no datagram could ever arrive.
    if (!socketWindow) {
        host = address;
        notify(0, string(NO_NOTIFICATION_WINDOW));
        return;
    }
    startWinsock();
    string previous = host;
    // Set before link.connect, so that anything called back during it already gets the new address
    // from getHost.
    host = address;
    // A text that is not a MAC address leaves everything as it was; any
    // other starts a new session, which owes nothing to the old one's bytes
    // (its datagrams arrive through the window, after this).
    if (!link.connect(address))
        host = previous;
    else
        inbox.reset();
}

void MacConnection::close(bool graceful, const string& reason)
{
    Reference<Connection> self(this);
    link.close(graceful, reason);
}

void MacConnection::write(uint8_t channel, const unsigned char* data, uint32_t length)
{
    link.write(channel, data, length);
}

void MacConnection::gatherAdapters(vector<MacAdapter>& adapters)
{
    vector<unsigned char> buffer(ADAPTER_BUFFER_SIZE, 0);
    ULONG size = ADAPTER_BUFFER_SIZE;
    IP_ADAPTER_ADDRESSES* first = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
    if (GetAdaptersAddresses(AF_INET, GAA_FLAG_INCLUDE_PREFIX, nullptr, first, &size) != NO_ERROR)
        return;
    for (IP_ADAPTER_ADDRESSES* a = first; a; a = a->Next) {
        MacAdapter adapter;
        if (a->PhysicalAddressLength >= 6)
            memcpy(adapter.mac.bytes, a->PhysicalAddress, 6);
        IP_ADAPTER_PREFIX* prefix = a->FirstPrefix;
        // The link needs both a station address and a broadcast address, so an adapter lacking
        // either is left out. Only the first prefix is looked at.
        if (adapter.mac.isZero() || !prefix)
            continue;
        logStream << static_cast<unsigned int>(a->IfIndex) << ": " << (a->AdapterName ? a->AdapterName : "") << endl;
        if (!prefix->Address.lpSockaddr || prefix->Address.lpSockaddr->sa_family != AF_INET)
            continue;
        uint32_t address = reinterpret_cast<sockaddr_in*>(prefix->Address.lpSockaddr)->sin_addr.s_addr;
        adapter.broadcast = directedBroadcast(address, prefix->PrefixLength);
        logStream << "prefix=" << Ip4Address(adapter.broadcast).toString() << endl;
        adapters.add(adapter);
    }
}

// With events 0 the message number is 0 too, which cancels the notifications. WSAAsyncSelect also
// makes the socket non-blocking, and the loop in readDatagrams relies on that to end once the
// queue is empty.
void MacConnection::selectEvents(long events)
{
    SOCKET s = socketFromHandle(socket);
    if (s != INVALID_SOCKET && socketWindow)
        WSAAsyncSelect(s, socketWindow->getHandle(), events ? SOCKET_MESSAGE : 0, events);
}

void MacConnection::dropSocket()
{
    SOCKET s = socketFromHandle(socket);
    if (s != INVALID_SOCKET) {
        // Messages already posted are not withdrawn by this; onSocketEvent filters them by socket
        // number.
        selectEvents(0);
        closesocket(s);
    }
    socket = NO_SOCKET;
}

void MacConnection::makeSocket()
{
    dropSocket();
    SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) {
        logStream << "could not make socket" << endl;
        return;
    }
    socket = handleFromSocket(s);
    BOOL on = TRUE;
    if (setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on) != 0) {
        logStream << "could not make socket broadcast" << endl;
        return;
    }
    // The port stays 0 from the memset, so the system picks a free local one; MAC_PORT is only the
    // destination.
    sockaddr_in any;
    memset(&any, 0, sizeof any);
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(s, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
        logStream << "could not bind socket" << endl;
        return;
    }
    selectEvents(FD_READ);
}

bool MacConnection::sendDatagram(uint32_t address, const unsigned char* data, uint32_t length)
{
    SOCKET s = socketFromHandle(socket);
    if (s == INVALID_SOCKET)
        return false;
    sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons(MAC_PORT);
    // Already in network byte order, as directedBroadcast returns it, so unlike the port it is not
    // converted.
    to.sin_addr.s_addr = address;
    int sent = sendto(s, reinterpret_cast<const char*>(data), static_cast<int>(length), 0,
                      reinterpret_cast<sockaddr*>(&to), sizeof to);
    return sent > 0;
}

void MacConnection::startTimer(MacTimer timer, uint32_t ms)
{
    // Starting a timer that still runs replaces it, so each MacTimer has at most one wait.
    stopTimer(timer);
    timerIds[timer] = addTimer(ms, timerListeners[timer], nullptr, false);
}

void MacConnection::stopTimer(MacTimer timer)
{
    if (timerIds[timer] != NO_TIMER) {
        removeTimerByID(timerIds[timer]);
        timerIds[timer] = NO_TIMER;
    }
}

void MacConnection::fire(MacTimer timer)
{
    // Cleared before link.onTimer, which may start the same timer again: clearing afterwards would
    // lose the new id, and not clearing would make startTimer remove one that has already fired.
    timerIds[timer] = NO_TIMER;
    Reference<Connection> self(this);
    link.onTimer(timer);
}

void MacConnection::onResendTimer(IEvent*) { fire(MAC_RESEND_TIMER); }

void MacConnection::onConnectTimer(IEvent*) { fire(MAC_CONNECT_TIMER); }

void MacConnection::onPumpTimer(IEvent*) { fire(MAC_PUMP_TIMER); }

void MacConnection::deliver(const unsigned char* data, uint32_t length)
{
    vector<unsigned char>& bytes = inbox.bytes();
    // Appended at the end, so bytes that readFrames left over from earlier deliveries stay in
    // front in stream order.
    bytes.insert(bytes.end(), data, data + length);
    readFrames();
}

// The qualified name is needed: a plain notify here would call itself without end.
void MacConnection::notify(uint32_t state, const string& text) { Connection::notify(state, text); }

void MacConnection::onSocketEvent(IEvent* event)
{
    MsgEvent* msg = static_cast<MsgEvent*>(event);
    // Events of a socket already given up may still wait in the queue.
    if (socket == NO_SOCKET || static_cast<uint64_t>(msg->getWParam()) != socket)
        return;
    Reference<Connection> self(this);
    LPARAM lParam = msg->getLParam();
    int error = WSAGETSELECTERROR(lParam);
    if (error) {
        link.close(false, string(socketErrorText(error)));
        return;
    }
    if (WSAGETSELECTEVENT(lParam) & FD_READ)
        readDatagrams();
}

void MacConnection::readDatagrams()
{
    // A longer datagram is cut to the buffer by the system and reported as
    // an error: nothing past MAC_DATAGRAM_MAX is ever read.
    unsigned char datagram[MAC_DATAGRAM_MAX];
    // Checked again on each pass, because handling a datagram can lead to the socket being
    // dropped.
    while (socket != NO_SOCKET) {
        int n =
            recvfrom(socketFromHandle(socket), reinterpret_cast<char*>(datagram), sizeof datagram, 0, nullptr, nullptr);
        if (n < 0) {
            int error = WSAGetLastError();
            if (error != WSAEWOULDBLOCK && error != WSAEMSGSIZE)
                logStream << "error while reading err=" << error << endl;
            // Leaving after a cut datagram does not strand those behind it: each recvfrom
            // re-enables FD_READ, so data still queued brings a new message.
            return;
        }
        if (!link.receive(datagram, static_cast<uint32_t>(n)))
            return;
    }
}

nv::message MacConnection::saveState()
{
    nv::message state;
    state.setString(0x20000001, host);
    // Only the handle's number is saved, and the socket stays open and in use here. The number
    // means the same socket only in a process that has inherited the handle.
    state.setU64(0x10000003, socket);
    link.saveState(state);
    return state;
}

void MacConnection::attach(const nv::message& state)
{
    startWinsock();
    host = state.getString(0x20000001, string());
    link.attach(state);
    socket = handleFromSocket(socketFromHandle(state.getU64(0x10000003, NO_SOCKET)));
    // The notifications so far went to a window of the previous owner, so they are requested anew
    // for this one. Without a saved socket this does nothing.
    selectEvents(FD_READ);
}

// The texts point into this object's own buffers and literals, so they hold until the next call or
// the object's end. They are filled before any detaching, while the socket number is still known.
void MacConnection::describeState(const char* texts[4], bool detach)
{
    snprintf(describedState, sizeof describedState, "%lld,%d,%d,%d", static_cast<long long>(socket),
             static_cast<int>(link.getSendSeq()), static_cast<int>(link.getRecvSeq()),
             static_cast<int>(link.getSessionId()));
    snprintf(describedMac, sizeof describedMac, "%s", link.getAdapterMac().toString().c_str());
    texts[0] = "macrfile";
    texts[1] = describedState;
    texts[2] = "srcaddr";
    texts[3] = describedMac;
    if (detach) {
        logStream << "MacConnection release socket" << endl;
        // Needs both the socket and the window, so it comes before either is given up.
        selectEvents(0);
        // Forgotten, not closed: the new owner goes on using the handle, and the destructor's
        // dropSocket then finds nothing to close. With the window gone as well, a later connect on
        // this object only reports the missing window.
        socket = NO_SOCKET;
        if (socketWindow) {
            socketWindow->destroy();
            socketWindow = nullptr;
        }
        link.detach();
    }
}

#include "api/connection/tcp_connection.h"

#include <process.h>
#include <stdio.h>

#include "api/connection/address_resolver.h"
#include "api/connection/crash_report_socket.h"
#include "api/connection/frame_writer.h"
#include "api/connection/lingering_close.h"
#include "api/connection/socket_error_text.h"
#include "api/connection/socket_handle.h"
#include "foundation/event.h"
#include "foundation/stream.h"
#include "kwt/timer/timer_manager.h"
#include "kwt/window/null_window.h"
#include "kwt/window/msg_event.h"

static const unsigned int SOCKET_MESSAGE = 0x8001;
// Each socket message costs a trip through the system's message queue (and
// under Wine through its server), so one message takes what has arrived, up
// to a bound that keeps the window's other messages flowing.
static const uint32_t RECEIVE_CHUNK = 0x10000;
static const int RECEIVES_PER_MESSAGE = 4;

// An IPv4 or IPv6 address in text, which getaddrinfo converts without asking
// any name service.
static bool isNumericAddress(const string& host)
{
    unsigned char address[16];
    return inet_pton(AF_INET, host.c_str(), address) == 1 || inet_pton(AF_INET6, host.c_str(), address) == 1;
}

static void startWinsock()
{
    WSADATA data;
    WSAStartup(MAKEWORD(1, 1), &data);
}

TcpConnection::TcpConnection()
    : socket(NO_SOCKET), connecting(1), closing(0), writeSelected(0), port(DEFAULT_PORT),
      connectTimerListener(createListener(this, &TcpConnection::onConnectTimeout)), connectTimer(NO_TIMER),
      addresses(nullptr), nextAddress(0)
{
    socketWindow = createNullWindow(SOCKET_MESSAGE, createListener(this, &TcpConnection::onSocketEvent));
    resolverWindow = createNullWindow(SOCKET_MESSAGE, createListener(this, &TcpConnection::onResolved));
    describedSocket[0] = 0;
    describedPort[0] = 0;
}

TcpConnection::~TcpConnection()
{
    if (socketWindow)
        socketWindow->destroy();
    if (resolverWindow)
        resolverWindow->destroy();
    stopConnectTimer();
    freeAddresses();
}

string TcpConnection::getHost() { return host; }

uint32_t TcpConnection::getPort() { return port; }

bool TcpConnection::isOpen() { return socket != NO_SOCKET; }

void TcpConnection::connect(const string& address, uint32_t p)
{
    host = address;
    if (p)
        port = p;
    closing = 0;
    // A new stream: what the old one left unread is not its frames.
    inbox.reset();
    // Without its windows no socket or resolver event could ever arrive.
    if (!socketWindow || !resolverWindow) {
        notify(0, string(NO_NOTIFICATION_WINDOW));
        return;
    }
    startWinsock();
    // A numeric address is converted, never looked up, so it needs no thread;
    // its addresses still arrive through the window, as a lookup's do.
    if (isNumericAddress(host)) {
        addRef(); // the posted addresses', released on their arrival
        if (!lookUp(true)) {
            release();
            notify(0, string("could not resolve ") + host);
        }
        return;
    }
    addRef(); // the resolver thread's, released on the GUI thread
    // Through the runtime, so that the thread's runtime state is set up and
    // torn down with it.
    uintptr_t thread = _beginthreadex(nullptr, 0, &TcpConnection::resolve, this, 0, nullptr);
    if (!thread) {
        release();
        notify(0, string("could not resolve ") + host);
        return;
    }
    CloseHandle(reinterpret_cast<HANDLE>(thread));
}

unsigned __stdcall TcpConnection::resolve(void* param)
{
    // When the post fails nobody will hear of it: the GUI thread must still
    // drop our reference.
    return static_cast<TcpConnection*>(param)->lookUp(false) ? 0 : 1;
}

bool TcpConnection::lookUp(bool numericOnly)
{
    char service[16];
    snprintf(service, sizeof service, "%u", getPort());
    string name = getHost();
    addrinfo hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    if (numericOnly)
        hints.ai_flags = AI_NUMERICHOST;
    addrinfo* list = nullptr;
    if (resolveAddresses(name.c_str(), service, &hints, &list) != 0)
        list = nullptr;
    if (!resolverWindow ||
        !PostMessageA(resolverWindow->getHandle(), SOCKET_MESSAGE, 0, reinterpret_cast<LPARAM>(list))) {
        if (list)
            freeAddressList(list);
        return false;
    }
    return true;
}

void TcpConnection::onResolved(IEvent* event)
{
    addrinfo* list = reinterpret_cast<addrinfo*>(static_cast<MsgEvent*>(event)->getLParam());
    if (getReferenceCount() == 1) {
        if (list)
            freeAddressList(list);
        release();
        return;
    }
    release();
    if (!list) {
        notify(0, string("could not resolve ") + host);
        return;
    }
    freeAddresses();
    addresses = list;
    nextAddress = 0;
    tryNextAddress(string());
}

void TcpConnection::tryNextAddress(const string& reason)
{
    addrinfo* entry = addresses;
    for (uint32_t i = 0; entry && i < nextAddress; ++i)
        entry = entry->ai_next;
    if (!entry) {
        close(false, reason);
        return;
    }
    ++nextAddress;
    dropSocket();
    SOCKET s = ::socket(entry->ai_family, entry->ai_socktype, entry->ai_protocol);
    if (s == INVALID_SOCKET) {
        tryNextAddress(string("socket error"));
        return;
    }
    socket = handleFromSocket(s);
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    selectEvents(FD_CONNECT);
    if (::connect(s, entry->ai_addr, static_cast<int>(entry->ai_addrlen)) != 0) {
        int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) {
            tryNextAddress(string(socketErrorText(error)));
            return;
        }
        stopConnectTimer();
        connectTimer = addTimer(CONNECT_TIMEOUT_MS, connectTimerListener, nullptr, false);
    }
}

void TcpConnection::onConnectTimeout(IEvent*)
{
    connectTimer = NO_TIMER;
    Reference<Connection> self(this);
    tryNextAddress(string("connection timed out"));
}

void TcpConnection::stopConnectTimer()
{
    if (connectTimer != NO_TIMER) {
        removeTimerByID(connectTimer);
        connectTimer = NO_TIMER;
    }
}

void TcpConnection::freeAddresses()
{
    if (addresses) {
        freeAddressList(addresses);
        addresses = nullptr;
    }
}

void TcpConnection::selectEvents(long events)
{
    SOCKET s = socketFromHandle(socket);
    writeSelected = (events & FD_WRITE) ? 1 : 0;
    if (s != INVALID_SOCKET && socketWindow)
        WSAAsyncSelect(s, socketWindow->getHandle(), events ? SOCKET_MESSAGE : 0, events);
}

void TcpConnection::dropSocket()
{
    SOCKET s = socketFromHandle(socket);
    if (s != INVALID_SOCKET) {
        selectEvents(0);
        reportCrashSocketClosed(socket);
        closesocket(s);
    }
    socket = NO_SOCKET;
}

void TcpConnection::lingerSocket()
{
    SOCKET s = socketFromHandle(socket);
    if (s != INVALID_SOCKET) {
        selectEvents(0);
        reportCrashSocketClosed(socket);
        closeAfterPeer(s);
    }
    socket = NO_SOCKET;
}

void TcpConnection::onSocketEvent(IEvent* event)
{
    MsgEvent* msg = static_cast<MsgEvent*>(event);
    // Events of a socket already given up may still wait in the queue.
    if (socket == NO_SOCKET || static_cast<uint64_t>(msg->getWParam()) != socket)
        return;
    Reference<Connection> self(this);
    LPARAM lParam = msg->getLParam();
    unsigned int what = WSAGETSELECTEVENT(lParam);
    int error = WSAGETSELECTERROR(lParam);
    if (error) {
        stopConnectTimer();
        string reason(socketErrorText(error));
        if (connecting)
            tryNextAddress(reason);
        else
            close(false, reason);
        return;
    }
    if (what & FD_CONNECT) {
        reportCrashSocket(socket);
        connecting = 0;
        stopConnectTimer();
        freeAddresses();
        selectEvents(FD_READ | FD_CLOSE | (txBuffer.empty() ? 0 : FD_WRITE));
        notify(1, string());
        return;
    }
    if (what & FD_CLOSE) {
        // What the peer sent before it closed is still owed to the listeners.
        while (socket != NO_SOCKET && !closing && readSocket()) {
        }
        if (socket != NO_SOCKET)
            close(false, string("peer closed connection"));
        return;
    }
    if (what & FD_READ)
        readSocket();
    if ((what & FD_WRITE) && socket != NO_SOCKET)
        flush();
}

uint32_t TcpConnection::readSocket()
{
    uint32_t received = 0;
    for (int i = 0; i < RECEIVES_PER_MESSAGE && socket != NO_SOCKET; ++i) {
        SOCKET s = socketFromHandle(socket);
        if (s == INVALID_SOCKET)
            return received;
        vector<unsigned char>& bytes = inbox.bytes();
        uint32_t old = bytes.size();
        // Room for the receive without clearing it: only what arrived is kept.
        unsigned char* room = bytes.extend(RECEIVE_CHUNK);
        int n = recv(s, reinterpret_cast<char*>(room), RECEIVE_CHUNK, 0);
        if (n < 0) {
            bytes.resize(old);
            int error = WSAGetLastError();
            if (error != WSAEWOULDBLOCK)
                logStream << "error while reading err=" << error << endl;
            return received;
        }
        if (n == 0) {
            bytes.resize(old);
            close(false, string("peer closed connection"));
            return received;
        }
        bytes.resize(old + static_cast<uint32_t>(n));
        received += static_cast<uint32_t>(n);
        readFrames();
        // A short read took all there was; another would only say so.
        if (static_cast<uint32_t>(n) < RECEIVE_CHUNK)
            return received;
    }
    return received;
}

void TcpConnection::write(uint8_t channel, const unsigned char* data, uint32_t length)
{
    if (socket == NO_SOCKET || closing)
        return;
    bool wasEmpty = txBuffer.empty();
    appendFrames(txBuffer, channel, data, length);
    // Sent at once; the window hears of the socket's room only when the
    // system took less than all.
    if (wasEmpty && !connecting)
        flush();
}

void TcpConnection::flush()
{
    SOCKET s = socketFromHandle(socket);
    if (s == INVALID_SOCKET)
        return;
    while (!txBuffer.empty()) {
        uint32_t n = txBuffer.size();
        int chunk = n > 0x10000 ? 0x10000 : static_cast<int>(n);
        int sent = send(s, reinterpret_cast<const char*>(txBuffer.data()), chunk, 0);
        if (sent <= 0) {
            int error = WSAGetLastError();
            if (sent < 0 && error == WSAEWOULDBLOCK) {
                if (!writeSelected)
                    selectEvents(FD_READ | FD_WRITE | FD_CLOSE);
                return;
            }
            logStream << "ERROR: while sending err=" << error << endl;
            txBuffer.clear();
            close(false, string("peer closed connection"));
            return;
        }
        txBuffer.erase(txBuffer.begin(), txBuffer.begin() + sent);
    }
    if (closing)
        close(true, string());
    else if (writeSelected)
        selectEvents(FD_READ | FD_CLOSE);
}

void TcpConnection::close(bool graceful, const string& reason)
{
    closing = 1;
    if (graceful && !txBuffer.empty() && socket != NO_SOCKET)
        return;
    Reference<Connection> self(this);
    // Everything queued has reached the system: let the device read it all
    // before the socket goes.
    if (graceful && !connecting)
        lingerSocket();
    else
        dropSocket();
    txBuffer.clear();
    stopConnectTimer();
    freeAddresses();
    notify(0, reason);
}

nv::message TcpConnection::saveState()
{
    nv::message state;
    state.setString(STATE_HOST, host);
    state.setU32(STATE_PORT, port);
    state.setU64(STATE_SOCKET, socket);
    state.setBool(STATE_IS_MAC, false);
    return state;
}

void TcpConnection::attach(const nv::message& state)
{
    host = state.getString(STATE_HOST, string());
    port = state.getU32(STATE_PORT, DEFAULT_PORT);
    socket = handleFromSocket(socketFromHandle(state.getU64(STATE_SOCKET, NO_SOCKET)));
    closing = 0;
    connecting = 0;
    inbox.reset();
    startWinsock();
    if (socket == NO_SOCKET)
        return;
    reportCrashSocket(socket);
    selectEvents(FD_READ | FD_CLOSE | (txBuffer.empty() ? 0 : FD_WRITE));
}

void TcpConnection::describeState(const char* texts[4], bool detach)
{
    snprintf(describedSocket, sizeof describedSocket, "%llu", static_cast<unsigned long long>(socket));
    snprintf(describedPort, sizeof describedPort, "%u", port);
    texts[0] = "rfile";
    texts[1] = describedSocket;
    texts[2] = "rport";
    texts[3] = describedPort;
    if (detach) {
        selectEvents(0);
        if (socketWindow) {
            socketWindow->destroy();
            socketWindow = nullptr;
        }
        if (resolverWindow) {
            resolverWindow->destroy();
            resolverWindow = nullptr;
        }
    }
}

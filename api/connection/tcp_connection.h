#pragma once
// The byte stream over TCP: asynchronous sockets on a null window, host names
// resolved on a thread of their own (numeric addresses need no lookup and are
// taken at once), each resolved address tried in turn.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "api/connection/connection.h"
#include "api/connection/socket_handle.h"

class IWindow;

class TcpConnection : public Connection {
public:
    enum : uint64_t { NO_SOCKET = NO_SOCKET_HANDLE };
    enum : uint32_t { DEFAULT_PORT = 8291, CONNECT_TIMEOUT_MS = 10000 };
    // The saved state's fields (saveState, attach) besides STATE_IS_MAC:
    // the host, the port and the socket handed over.
    enum : uint32_t { STATE_HOST = 0x20000001, STATE_PORT = 0x08000002, STATE_SOCKET = 0x10000003 };

    TcpConnection();
    ~TcpConnection() override;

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

private:
    void onSocketEvent(IEvent* event);
    void onResolved(IEvent* event);
    void onConnectTimeout(IEvent* event);
    void tryNextAddress(const string& reason);
    void selectEvents(long events);
    void dropSocket();
    void stopConnectTimer();
    void lingerSocket();
    void freeAddresses();
    // Answers the bytes received (0: nothing more is there).
    uint32_t readSocket();
    void flush();
    static unsigned __stdcall resolve(void* param);
    // Resolves the host and posts the addresses (or none) to the resolver
    // window; false when the post failed and nobody will hear of them.
    bool lookUp(bool numericOnly);

    Reference<IWindow> socketWindow;
    Reference<IWindow> resolverWindow;
    uint64_t socket;
    uint8_t connecting;
    uint8_t closing;
    // Whether the socket window is told when sending may go on: only while
    // bytes wait, since each change of what is selected costs a system call.
    uint8_t writeSelected;
    string host;
    uint32_t port;
    Reference<EventListener> connectTimerListener;
    uint32_t connectTimer;
    addrinfo* addresses;
    uint32_t nextAddress;
    // Room for any 64-bit handle in decimal, per connection.
    char describedSocket[24];
    char describedPort[12];
};

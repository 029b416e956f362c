#pragma once
// A TCP link on 127.0.0.1 made inside this process: the program's end and
// the device's end. Connected without blocking and with a bound wait: a
// blocking connect under the 32-bit emulator can wait for ever for its
// completion.
#include <winsock2.h>

struct LoopbackLink {
    SOCKET program = INVALID_SOCKET;
    SOCKET device = INVALID_SOCKET;

    // `sendBuffer`, when not 0, is the program end's send buffer, set before
    // the connection is made.
    explicit LoopbackLink(int sendBuffer = 0)
    {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 1);
        int length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        program = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (sendBuffer)
            setsockopt(program, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&sendBuffer), sizeof sendBuffer);
        u_long nonBlocking = 1;
        ioctlsocket(program, FIONBIO, &nonBlocking);
        connect(program, reinterpret_cast<sockaddr*>(&address), sizeof address);
        if (turns(listener, true))
            device = accept(listener, nullptr, nullptr);
        turns(program, false);
        nonBlocking = 0;
        ioctlsocket(program, FIONBIO, &nonBlocking);
        closesocket(listener);
    }
    ~LoopbackLink()
    {
        if (program != INVALID_SOCKET)
            closesocket(program);
        if (device != INVALID_SOCKET)
            closesocket(device);
    }
    LoopbackLink(const LoopbackLink&) = delete;
    LoopbackLink& operator=(const LoopbackLink&) = delete;

    void closeProgramEnd()
    {
        closesocket(program);
        program = INVALID_SOCKET;
    }

private:
    // Whether `s` turned readable (or writable) within ten seconds.
    static bool turns(SOCKET s, bool readable)
    {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s, &set);
        timeval bound = {10, 0};
        return select(0, readable ? &set : nullptr, readable ? nullptr : &set, nullptr, &bound) == 1;
    }
};

#pragma once
// Socket handles travel as 64-bit values in both builds (saved states, the
// crash report); a value that does not fit the build's SOCKET is no socket.
#include <winsock2.h>
#include <stdint.h>

enum : uint64_t { NO_SOCKET_HANDLE = 0xFFFFFFFFFFFFFFFFull };

inline SOCKET socketFromHandle(uint64_t handle)
{
    if (handle == NO_SOCKET_HANDLE || handle != static_cast<uint64_t>(static_cast<SOCKET>(handle)))
        return INVALID_SOCKET;
    return static_cast<SOCKET>(handle);
}

inline uint64_t handleFromSocket(SOCKET s) { return s == INVALID_SOCKET ? NO_SOCKET_HANDLE : static_cast<uint64_t>(s); }

// A child for the hand-over tests: reads the launch parameters as the program
// does, says which of the parent's sockets it holds, then serves the
// handed-over link (echoes what comes) until the device closes it. Bounded:
// it ends after 30 s of silence at most.
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>

#include "app/start/hand_over_socket.h"
#include "app/start/hand_over_reader.h"
#include "tests/app/hand_over_probe.h"

namespace {

bool usable(uint64_t handle)
{
    int type = 0;
    int length = sizeof type;
    return handle != NO_PROBE_SOCKET &&
           getsockopt(static_cast<SOCKET>(handle), SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &length) == 0;
}

} // namespace

int main()
{
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    nv::message params = readHandOver();
    takeOverHandedSocket(params);
    const uint64_t handed = handedOverSocket(params);
    const uint64_t other = params.getU64(PROBE_OTHER_SOCKET, NO_PROBE_SOCKET);
    // The parent's own handle value of the handed-over link.
    const uint64_t parents = params.getU64(PROBE_PARENT_SOCKET, NO_PROBE_SOCKET);
    printf("handed %s, other %s, parent's %s\n", usable(handed) ? "usable" : "unusable",
           usable(other) ? "usable" : "unusable", handed != parents && usable(parents) ? "usable" : "unusable");
    fflush(stdout);
    if (!usable(handed))
        return 1;
    const SOCKET link = static_cast<SOCKET>(handed);
    u_long blocking = 0;
    ioctlsocket(link, FIONBIO, &blocking);
    const DWORD wait = 30000;
    setsockopt(link, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
    char block[512];
    int got;
    while ((got = recv(link, block, sizeof block, 0)) > 0)
        send(link, block, got, 0);
    return 0;
}

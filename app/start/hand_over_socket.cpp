/*
 * Moves a connection's socket from one process to another inside the launch parameters. The parent
 * calls shareHandedOverSocket once it knows the child's id, which adds a system description of the
 * socket to the connection state. The child calls takeOverHandedSocket, which opens its own handle
 * from that description and stores it where the parent's handle number stood. Winsock must be
 * started in both processes first.
 */
#include "app/start/hand_over_socket.h"

#include <winsock2.h>
#include <windows.h>
#include <string.h>

#include "api/connection/tcp_connection.h"
#include "app/start/launch_params.h"
#include "foundation/stream.h"

uint64_t handedOverSocket(const nv::message& params)
{
    if (!params.hasField(PARAM_CONNECTION))
        return TcpConnection::NO_SOCKET;
    // Both transports keep their socket under the same field.
    return params.getMessage(PARAM_CONNECTION, nv::message())
        .getU64(TcpConnection::STATE_SOCKET, TcpConnection::NO_SOCKET);
}

nv::message shareHandedOverSocket(const nv::message& params, uint32_t childId)
{
    const uint64_t socket = handedOverSocket(params);
    if (socket == TcpConnection::NO_SOCKET)
        return params;
    WSAPROTOCOL_INFOA info;
    // The description works only in the process with this id. The parent's own handle stays open
    // and is still the parent's to close.
    if (WSADuplicateSocketA(static_cast<SOCKET>(socket), childId, &info) != 0) {
        logStream << "ERROR: could not share the session's socket: error=" << static_cast<uint32_t>(WSAGetLastError())
                  << endl;
        return params;
    }
    nv::message state = params.getMessage(PARAM_CONNECTION, nv::message());
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&info);
    state.setRaw(STATE_SHARED_SOCKET, nv::byte_vector(bytes, bytes + sizeof info));
    nv::message shared = params;
    shared.setMessage(PARAM_CONNECTION, state);
    return shared;
}

bool takeOverHandedSocket(nv::message& params)
{
    if (!params.hasField(PARAM_CONNECTION))
        return true;
    nv::message state = params.getMessage(PARAM_CONNECTION, nv::message());
    if (!state.hasField(STATE_SHARED_SOCKET))
        return true;
    const nv::byte_vector description = state.getRaw(STATE_SHARED_SOCKET, nv::byte_vector());
    state.removeField(STATE_SHARED_SOCKET);
    // The parent's handle means nothing here; only the shared one may stand.
    state.setU64(TcpConnection::STATE_SOCKET, TcpConnection::NO_SOCKET);
    bool taken = false;
    WSAPROTOCOL_INFOA info;
    // The size check comes first because memcpy reads exactly sizeof info bytes from data that
    // arrived in the message.
    if (description.size() != sizeof info) {
        logStream << "ERROR: handed-over socket description of " << static_cast<uint32_t>(description.size())
                  << " bytes" << endl;
    } else {
        memcpy(&info, description.data(), sizeof info);
        // The three FROM_PROTOCOL_INFO values make Winsock take the address family, type and
        // protocol from info.
        const SOCKET s = WSASocketA(FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, &info, 0, 0);
        if (s == INVALID_SOCKET) {
            logStream << "ERROR: could not open the handed-over socket: error="
                      << static_cast<uint32_t>(WSAGetLastError()) << endl;
        } else {
            state.setU64(TcpConnection::STATE_SOCKET, static_cast<uint64_t>(s));
            taken = true;
        }
    }
    // Written back on failure too, so that params then hold NO_SOCKET and not the parent's handle
    // number.
    params.setMessage(PARAM_CONNECTION, state);
    return taken;
}

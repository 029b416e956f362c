#pragma once
// The live link of a hand-over. The parent does not let the child inherit its
// socket (a child would then hold every inheritable handle, and not every
// system lets a child use an inherited socket): it shares the one socket with
// the one child through the system's socket sharing, and the child turns the
// shared description into its own socket before the connection attaches.
#include <stdint.h>

#include "foundation/message.h"

// The connection state's field with the shared socket's description.
enum : uint32_t { STATE_SHARED_SOCKET = 0x30000F10 };

// The socket handle of the connection state in PARAM_CONNECTION, or
// TcpConnection::NO_SOCKET.
uint64_t handedOverSocket(const nv::message& params);

// Parent: the parameters with the socket shared with process `childId`; as
// given when they hold no socket, with the failure logged when it cannot be
// shared.
nv::message shareHandedOverSocket(const nv::message& params, uint32_t childId);

// Child: replaces the shared description by the socket it opens here. False
// (logged, no socket left in the state) when there was a description and it
// could not be opened; true otherwise.
bool takeOverHandedSocket(nv::message& params);

#pragma once
// The address typed into "Connect To:" or given on the command line: a MAC
// address, "[IPv6]" or "[IPv6%index]" with an optional ":port", or a host
// name or IPv4 address with an optional ":port". Host names are not checked
// here: the connection resolves them.
#include <stdint.h>

#include "foundation/string.h"

struct ConnectAddress {
    string host; // the MAC text, the part inside the brackets, or the host
    uint32_t port;
    bool mac;
};

// The TCP connection's port when the text names none.
static const uint32_t DEFAULT_CONNECT_PORT = 8291;

// False for a text that is none of the forms (the caller reports
// "invalid address - " and the text).
bool parseConnectAddress(textref text, ConnectAddress& out);

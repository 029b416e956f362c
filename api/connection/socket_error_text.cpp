#include "api/connection/socket_error_text.h"

// Winsock's numbers, spelled out so that the pure layer needs no system header.
const char* socketErrorText(int code)
{
    switch (code) {
    case 10049: return "bad router address";
    case 10050: return "network is not up";
    case 10051: return "network is unreachable";
    case 10060: return "no response";
    case 10061: return "connection refused";
    case 10065: return "no route to host";
    default: return "fatal error";
    }
}

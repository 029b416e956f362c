#pragma once
// Address readers of the foundation over counted texts: a text holding a NUL
// is no address (the foundation's readers would stop at it and accept what
// comes before).
#include <stdint.h>

#include "foundation/ip4_address.h"
#include "foundation/ip6_address.h"

// IPv6 text, else the strict dotted IPv4 form kept mapped.
bool readIp6OrDotted(const char* text, uint32_t length, Ip6Address& out);
bool readIp6Text(const char* text, uint32_t length, Ip6Address& out);
bool readStrictIp4(const char* text, uint32_t length, Ip4Address& out);
bool readIp6Network(const char* text, uint32_t length, Ip6Address& out);

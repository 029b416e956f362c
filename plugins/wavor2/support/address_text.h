#pragma once
// Text forms of IPv4 and IPv6 addresses. IPv4 addresses are held in network
// order: the first byte in memory is the first dotted number.
#include <stdint.h>

#include "plugins/wavor2/support/string.h"

WAVOR2_BEGIN

// "%u.%u.%u.%u" of the four bytes in memory order.
string ip4ToString(const unsigned char bytes[4]);
string ip4ToString(uint32_t networkOrder);

// Up to four numbers separated by "." (a 0x prefix is hexadecimal, a leading
// 0 octal); each at most 255, the last filling the remaining low bytes; a
// single number may be any 32-bit value above 32. A number past 32 bits is
// refused on every build alike.
bool parseIp4(const char* text, uint32_t& networkOrder);

// Eight 16-bit groups, the first run of zero groups as "::", with the
// IPv4-compatible and IPv4-mapped forms in dotted text.
string ip6ToString(const unsigned char bytes[16]);
bool parseIp6(const char* text, unsigned char out[16]);

// Clears every bit after the first prefixLength bits (128 and more: none).
void applyPrefix6(unsigned char bytes[16], uint32_t prefixLength);

// The address as a number plus n, and the order of two addresses as numbers.
uint32_t addIp4(uint32_t networkOrder, uint32_t n);
bool lessIp4(uint32_t a, uint32_t b);

WAVOR2_END

#pragma once
// The lenient IPv4 texts users type: parts in C notation (decimal, 0x hex,
// leading-0 octal), partial forms where the last part is the last octet,
// networks by prefix length or dotted mask, ranges. Every reader works on a
// counted text and writes its result only on success. Addresses are u32 in
// network byte order (the first octet in the lowest-addressed byte).
#include <stdint.h>

#include "foundation/string.h"

bool readIp4Text(const char* text, uint32_t length, uint32_t* address);
// A prefix length of 0 to 32, or any dotted value.
bool readNetmaskText(const char* text, uint32_t length, uint32_t* mask);
// "address[/mask]"; without "/" the mask is 255.255.255.255.
bool readIp4NetworkText(const char* text, uint32_t length, uint32_t* address, uint32_t* mask);
// A network (its first and last address), else "first-last" or one address.
bool readIp4RangeText(const char* text, uint32_t length, uint32_t* first, uint32_t* last);

// Host order and back.
uint32_t ip4HostOrder(uint32_t networkOrder);
uint32_t ip4NetworkOrder(uint32_t hostOrder);
// The mask of a prefix length, network order.
uint32_t ip4Mask(uint32_t prefix);

string ip4Text(uint32_t address);
// The number of leading one bits, or the empty text for a mask that is not
// contiguous.
string ip4PrefixText(uint32_t mask);
// The address, then "/" and the prefix text unless the mask is all ones.
string ip4NetworkText(uint32_t address, uint32_t mask);

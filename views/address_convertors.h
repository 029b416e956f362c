#pragma once
// Convertors of IPv4 and IPv6 addresses, masks, networks, flows and ranges.
// IPv4 values are u32 in network byte order; IPv6 values are Ip6Address
// (a network keeps its prefix length in it).
#include "views/convertor.h"

// u32 address. Without zeroAllowed 0.0.0.0 does not validate.
IConvertor* ipAddressConvertor(bool zeroAllowed);
// Ip6Address; a dotted IPv4 text is kept mapped, and with mappedAsDotted a
// mapped address is shown as a dotted quad.
IConvertor* ip6AddressConvertor(bool zeroAllowed, bool mappedAsDotted);
// u32 mask shown as a prefix length.
IConvertor* netmaskConvertor(bool zeroAllowed);
// u32 address, u32 mask; strict refuses host bits outside the mask.
IConvertor* networkConvertor(bool zeroAllowed, bool strict);
// Ip6Address with its prefix length.
IConvertor* ip6NetworkConvertor(bool zeroAllowed, bool strict);
// u32 address, u32 port (host order); display only.
IConvertor* ipAddressAndPortConvertor();
// u32 first, u32 last; shown as one address, a CIDR block or "first-last".
IConvertor* ipRangeConvertor(bool unused);
// Two vector<unsigned char> in a row: MAC address, then mask.
IConvertor* macNetworkConvertor();

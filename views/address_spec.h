#pragma once
// A host-or-address value: an IPv4 or IPv6 address, a MAC address or a host
// name, with an optional prefix length, scope ("%"), routing table ("@") and
// route distinguisher ("&").
#include <stdint.h>

#include "foundation/ip6_address.h"
#include "foundation/string.h"

class IEnum;

struct AddressSpec {
    AddressSpec();

    Ip6Address address; // IPv4 in the mapped form
    unsigned char mac[6];
    uint16_t prefix;       // 0xFFFF: none
    uint16_t routingTable; // 0xFFFF: none
    uint32_t scope;        // 0xFFFFFFFF: none
    string routeDistinguisher;
    string hostName;
    uint8_t hasAddress;
    uint8_t hasMac;
};

// Which forms and extras a field allows.
enum : uint32_t {
    ADDRESS_ALLOW_IP4 = 0x1,
    ADDRESS_ALLOW_IP6 = 0x2,
    ADDRESS_ALLOW_TABLE = 0x4,
    ADDRESS_ALLOW_PREFIX = 0x10,
    ADDRESS_ALLOW_SCOPE = 0x20,
    ADDRESS_ALLOW_DISTINGUISHER = 0x40,
    ADDRESS_ALLOW_HOST = 0x80,
    ADDRESS_ALLOW_MAC = 0x100,
};

// Reads the whole text into spec (replaced only on success).
bool readAddressSpec(const string& text, uint32_t allowed, IEnum* scopes, IEnum* tables, AddressSpec& spec);
string writeAddressSpec(const AddressSpec& spec, uint32_t allowed, IEnum* scopes, IEnum* tables);
// One of the three textual forms of a route distinguisher (RFC 4364).
bool isRouteDistinguisher(const char* text, uint32_t length);

#pragma once
// An IPv6 address with a prefix length. IPv4 addresses travel in the mapped
// form ::ffff:a.b.c.d.
#include <stdint.h>

#include "foundation/ip4_address.h"
#include "foundation/string.h"

class ostream;

enum : uint16_t { SOCKET_FAMILY_INET = 2, SOCKET_FAMILY_INET6 = 23 };

class Ip6Address {
public:
    Ip6Address();

    void setV4(const Ip4Address& v4);
    Ip4Address getV4() const;
    bool isV4Mapped() const;
    // Both :: and ::ffff:0.0.0.0.
    bool isUnspecified() const;

    // Reads a platform socket address: AF_INET in mapped form, AF_INET6 as it
    // is; other families leave the value unchanged.
    void fromSockaddr(const void* socketAddress);
    // Writes a 16-byte AF_INET address for a mapped value and a 28-byte
    // AF_INET6 one otherwise (the buffer holds at least 28 bytes); the port is
    // stored as given. Answers the length written.
    uint32_t toSockaddr(void* socketAddress, uint16_t port) const;

    // With plainV4 a mapped address is written as the dotted IPv4 text alone.
    string toString(bool plainV4 = false) const;
    // Reads the text up to the length or a NUL into the address bytes; the
    // prefix length is not touched.
    [[nodiscard]] bool parse(const char* text, uint32_t length);

    static Ip6Address makeMask(uint32_t length);
    void applyPrefix(uint32_t length);
    // Whether other agrees with this network address in the first prefix bits.
    bool matches(const unsigned char other[16]) const;
    bool contains(const Ip6Address& other) const;
    void setPrefixFromV4Mask(uint32_t maskNetworkOrder);
    uint32_t v4Mask() const;

    // "address/length"; the length is left out for a /128 that is not
    // unspecified.
    string toNetworkString(bool plainV4 = false) const;
    [[nodiscard]] bool parseNetwork(const char* text, uint32_t length);
    [[nodiscard]] bool parseNetwork(const char* text);

    // Address bytes alone; the prefix takes no part.
    Ip6Address operator&(const Ip6Address& mask) const;
    bool operator==(const Ip6Address& other) const;
    bool operator!=(const Ip6Address& other) const { return !(*this == other); }
    bool operator<(const Ip6Address& other) const;

    unsigned char bytes[16];
    uint32_t prefix;
};

ostream& operator<<(ostream& out, const Ip6Address& address);

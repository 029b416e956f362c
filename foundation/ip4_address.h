#pragma once
// An IPv4 address in network byte order: the first byte of the dotted form
// is the lowest-addressed byte.
#include <stdint.h>

#include "foundation/string.h"

class Ip4Address {
public:
    Ip4Address() : address(0) {}
    explicit Ip4Address(uint32_t networkOrder) : address(networkOrder) {}

    // "%u.%u.%u.%u" of the bytes in memory order.
    string toString() const;
    // Reads the text up to the length or a NUL. Two parts a.b mean a.0.0.b,
    // three parts a.b.c mean a.b.0.c.
    [[nodiscard]] bool parse(const char* text, uint32_t length);
    [[nodiscard]] bool parse(const char* text);

    // Adds in host order, wrapping at 32 bits.
    void add(uint32_t n);
    uint32_t hostOrder() const;
    static Ip4Address fromHostOrder(uint32_t value);

    bool operator<(const Ip4Address& other) const { return hostOrder() < other.hostOrder(); }
    bool operator==(const Ip4Address& other) const { return address == other.address; }
    bool operator!=(const Ip4Address& other) const { return address != other.address; }

    uint32_t address;
};

// The bytes of dotted text into four bytes; used by both address parsers.
[[nodiscard]] bool parseDottedQuad(const char* text, uint32_t end, unsigned char out[4]);

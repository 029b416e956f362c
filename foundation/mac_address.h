#pragma once
// A layer-2 address: six bytes in transmission order.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

class MacAddress {
public:
    MacAddress();
    // The six bytes when the vector holds exactly six, otherwise all zero.
    explicit MacAddress(const vector<unsigned char>& bytes);

    // "00:11:22:AA:BB:CC": upper-case hex with colons.
    string toString() const;
    // Reads the text up to the length or a NUL; writes the bytes only on
    // success.
    [[nodiscard]] bool parse(const char* text, uint32_t length);

    static int compare(const MacAddress& a, const MacAddress& b);
    bool isZero() const;
    bool isBroadcast() const;
    // The six bytes as a 48-bit big-endian number, and back.
    uint64_t toU64() const;
    static MacAddress fromU64(uint64_t value);

    bool operator==(const MacAddress& other) const { return compare(*this, other) == 0; }
    bool operator!=(const MacAddress& other) const { return compare(*this, other) != 0; }
    bool operator<(const MacAddress& other) const { return compare(*this, other) < 0; }

    static const MacAddress broadcast;

    unsigned char bytes[6];
};

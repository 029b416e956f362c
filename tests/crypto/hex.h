/*
 * Helpers for the crypto tests that turn hex or text into bytes, bytes into lower-case hex, and a
 * seed into repeatable message bytes.
 */
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

inline Bytes hex(const char* text)
{
    Bytes out;
    // Setting bit 0x20 folds upper case to lower: 'B' becomes 'b', giving 11. Characters are not
    // validated.
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    // Stops at the terminator; an odd last digit is dropped.
    for (; text[0] && text[1]; text += 2)
        out.push_back((unsigned char)(nibble(text[0]) << 4 | nibble(text[1])));
    return out;
}

inline std::string toHex(const unsigned char* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t k = 0; k < n; ++k) {
        out += digits[p[k] >> 4];
        out += digits[p[k] & 15];
    }
    return out;
}

inline std::string toHex(const Bytes& b) { return toHex(b.data(), b.size()); }

inline Bytes text(const char* s)
{
    Bytes out;
    while (*s)
        out.push_back((unsigned char)*s++);
    return out;
}

// A deterministic byte pattern for messages that need no particular content.
inline Bytes pattern(size_t n, unsigned seed = 1)
{
    Bytes out(n);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t k = 0; k < n; ++k) {
        x = x * 1103515245u + 12345u;
        out[k] = (unsigned char)(x >> 16);
    }
    return out;
}

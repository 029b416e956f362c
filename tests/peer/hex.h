#pragma once
// Bytes as hex text, the form they take on the peer's control lines: shared
// by the peer, the station and the tests that talk to them.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

inline std::string peerHex(const uint8_t* bytes, size_t length)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < length; ++i) {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

inline std::string peerHex(const std::vector<uint8_t>& bytes) { return peerHex(bytes.data(), bytes.size()); }

// Lenient, for answers of the peer itself: a trailing odd digit is ignored.
inline std::vector<uint8_t> peerUnhex(const std::string& text)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<uint8_t>(strtoul(text.substr(i, 2).c_str(), nullptr, 16)));
    return out;
}

inline int peerHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Strict, for what a test sends: false on an odd length or a non-hex digit.
inline bool peerParseHex(const std::string& text, std::vector<uint8_t>& out)
{
    if (text.size() % 2)
        return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        int h = peerHexDigit(text[i]), l = peerHexDigit(text[i + 1]);
        if (h < 0 || l < 0)
            return false;
        out.push_back(static_cast<uint8_t>(h << 4 | l));
    }
    return true;
}

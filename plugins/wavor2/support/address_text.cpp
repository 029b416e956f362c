/*
 * Converts IPv4 and IPv6 addresses to and from text, and steps and compares IPv4 addresses. An
 * IPv4 address travels as a uint32_t whose bytes in memory are in network order, and hostOrder()
 * and networkOrderOf() turn it into an ordinary number and back. parseIp4() reads its parts with
 * readNumber(), and parseIp6() hands a dotted tail to parseIp4(). Both parsers write their result
 * only after the whole text has been accepted.
 */
#include "plugins/wavor2/support/address_text.h"

#include <stdio.h>
#include <string.h>

WAVOR2_BEGIN

namespace {

uint32_t hostOrder(uint32_t networkOrder)
{
    unsigned char b[4];
    memcpy(b, &networkOrder, 4);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

uint32_t networkOrderOf(uint32_t value)
{
    unsigned char b[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                          static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    uint32_t out;
    memcpy(&out, b, 4);
    return out;
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Larger than any base in use, so a test for "less than the base" also stops at the
    // terminating zero.
    return 99;
}

// One number as C's strtoul reads it with base 0 (0x hexadecimal, leading 0
// octal), without its leading blanks or sign. Stops at the first character
// that is no digit of the base; false when there is no digit or the value
// passes 32 bits, which strtoul would saturate or (64-bit) keep.
bool readNumber(const char*& p, uint32_t& value)
{
    uint32_t base = 10;
    // The prefix counts only with a hexadecimal digit after it. A bare "0x" is read as the octal
    // number 0 and leaves p at the x.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digitValue(p[2]) < 16) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        // The leading 0 is not skipped, so that a lone "0" still has a digit. "010" gives 8.
        base = 8;
    }
    if (digitValue(*p) >= static_cast<int>(base))
        return false;
    uint64_t v = 0;
    bool overflow = false;
    while (digitValue(*p) < static_cast<int>(base)) {
        v = v * base + static_cast<uint32_t>(digitValue(*p));
        // Holding the value at the 32-bit limit keeps the 64-bit sum from overflowing on long
        // input. The remaining digits are still consumed, and the flag makes the result false.
        if (v > 0xFFFFFFFFu)
            overflow = true, v = 0xFFFFFFFFu;
        ++p;
    }
    value = static_cast<uint32_t>(v);
    return !overflow;
}

} // namespace

string ip4ToString(const unsigned char bytes[4])
{
    char text[16];
    snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    return string(text);
}

string ip4ToString(uint32_t networkOrder)
{
    unsigned char b[4];
    memcpy(b, &networkOrder, 4);
    return ip4ToString(b);
}

bool parseIp4(const char* text, uint32_t& networkOrder)
{
    if (!text)
        return false;
    uint32_t numbers[4];
    uint32_t count = 0;
    const char* p = text;
    for (;;) {
        // Tested before the read, so a fifth part can't be written past the array.
        if (count == 4)
            return false;
        if (!readNumber(p, numbers[count]))
            return false;
        ++count;
        if (*p == 0)
            break;
        if (*p != '.')
            return false;
        ++p;
    }
    if (count == 1) {
        if (numbers[0] <= 32)
            return false;
        networkOrder = networkOrderOf(numbers[0]);
        return true;
    }
    uint32_t value = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (numbers[i] > 255)
            return false;
        if (i + 1 < count)
            value |= numbers[i] << (24 - 8 * i);
        else
            value |= numbers[i];
    }
    networkOrder = networkOrderOf(value);
    return true;
}

string ip6ToString(const unsigned char bytes[16])
{
    uint32_t groups[8];
    for (int i = 0; i < 8; ++i)
        groups[i] = (uint32_t(bytes[2 * i]) << 8) | bytes[2 * i + 1];
    // The first run of zero groups is the one shortened, even if it is a single group. A start of
    // -1 means there is none.
    int runStart = -1, runLength = 0;
    for (int i = 0; i < 8; ++i) {
        if (groups[i] == 0) {
            runStart = i;
            while (i < 8 && groups[i] == 0)
                ++i, ++runLength;
            break;
        }
    }
    char text[64];
    // Exactly six leading zero groups give the dotted form. ::1 has seven and :: has eight, so
    // both go to the general loop.
    if (runStart == 0 && runLength == 6) {
        snprintf(text, sizeof text, "::%u.%u.%u.%u", bytes[12], bytes[13], bytes[14], bytes[15]);
        return string(text);
    }
    if (runStart == 0 && runLength == 5 && groups[5] == 0xFFFF) {
        snprintf(text, sizeof text, "::ffff:%u.%u.%u.%u", bytes[12], bytes[13], bytes[14], bytes[15]);
        return string(text);
    }
    string out;
    for (int i = 0; i < 8; ++i) {
        if (i == runStart) {
            out += "::";
            // The loop's own step adds the last one. The group after the run writes no colon,
            // because "::" has already supplied it.
            i += runLength - 1;
            continue;
        }
        if (i > 0 && i != runStart + runLength)
            out += ":";
        snprintf(text, sizeof text, "%x", groups[i]);
        out += text;
    }
    return out;
}

bool parseIp6(const char* text, unsigned char out[16])
{
    if (!text || !*text)
        return false;
    uint32_t groups[8];
    int count = 0;
    int gapAt = -1;
    const char* p = text;
    if (p[0] == ':') {
        if (p[1] != ':')
            return false;
        gapAt = 0;
        p += 2;
    }
    while (*p) {
        // A dotted IPv4 tail fills the last two groups.
        const char* end = p;
        while (digitValue(*end) < 16)
            ++end;
        if (*end == '.') {
            // The dotted tail needs two groups, so at most six may come before it.
            if (count > 6)
                return false;
            uint32_t v4;
            if (!parseIp4(p, v4))
                return false;
            uint32_t v = hostOrder(v4);
            groups[count++] = v >> 16;
            groups[count++] = v & 0xFFFF;
            p += strlen(p);
            break;
        }
        if (end == p || count == 8)
            return false;
        uint32_t value = 0;
        for (const char* q = p; q < end; ++q) {
            value = value * 16 + static_cast<uint32_t>(digitValue(*q));
            // Checked after each digit, so value can't overflow, and leading zeros do no harm.
            if (value > 0xFFFF)
                return false;
        }
        groups[count++] = value;
        p = end;
        if (*p == 0)
            break;
        if (*p != ':')
            return false;
        ++p;
        // A second "::" is refused, and so is a single colon at the end. A closing "::" passes,
        // because the loop then finds the end of the text.
        if (*p == ':') {
            if (gapAt >= 0)
                return false;
            gapAt = count;
            ++p;
        } else if (*p == 0) {
            return false;
        }
    }
    // "::" must stand for at least one group. Without it there must be exactly eight.
    if (gapAt >= 0 ? count >= 8 : count != 8)
        return false;
    int missing = 8 - count;
    int at = 0;
    for (int i = 0; i < count; ++i) {
        // "fe80::1" has two groups and its gap at 1, so six zero groups go in between.
        if (i == gapAt)
            for (int k = 0; k < missing; ++k)
                out[2 * at] = 0, out[2 * at + 1] = 0, ++at;
        out[2 * at] = static_cast<unsigned char>(groups[i] >> 8);
        out[2 * at + 1] = static_cast<unsigned char>(groups[i]);
        ++at;
    }
    // The loop above never reaches a gap behind the last group. "fe80::" and a bare "::" get their
    // zeros here.
    if (gapAt == count)
        for (int k = 0; k < missing; ++k)
            out[2 * at] = 0, out[2 * at + 1] = 0, ++at;
    return true;
}

void applyPrefix6(unsigned char bytes[16], uint32_t prefixLength)
{
    if (prefixLength >= 128)
        return;
    uint32_t whole = prefixLength / 8;
    uint32_t bits = prefixLength % 8;
    // A prefix of 20 keeps two whole bytes and masks the third with 0xF0. The bytes from the
    // fourth on become 0.
    if (bits) {
        bytes[whole] &= static_cast<unsigned char>(0xFF << (8 - bits));
        ++whole;
    }
    for (uint32_t i = whole; i < 16; ++i)
        bytes[i] = 0;
}

uint32_t addIp4(uint32_t networkOrder, uint32_t n) { return networkOrderOf(hostOrder(networkOrder) + n); }

// Comparing the stored values directly would, on a little-endian machine, weigh the last byte
// most.
bool lessIp4(uint32_t a, uint32_t b) { return hostOrder(a) < hostOrder(b); }

WAVOR2_END

/*
 * Parses a version text from left to right with one shared cursor and packs the parts into a
 * single number. Each step starts where the previous one stopped, and a failed step returns 0 at
 * once. Every numeric part is held to 255, so it fits its byte: "1.2rc3" becomes 0x01026303.
 */
#include "app/start/version.h"
#include <string.h>

namespace {

// Reads the decimal number at pos into value; false without a digit or when
// it exceeds limit, so a large component never wraps into a smaller version.
bool readNumber(textref text, uint32_t& pos, uint32_t limit, uint32_t& value)
{
    const uint32_t start = pos;
    value = 0;
    while (pos < text.length() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + static_cast<uint32_t>(text[pos] - '0');
        // Checked after each digit, so value stays near the limit and cannot overflow however long
        // the digits run.
        if (value > limit)
            return false;
        ++pos;
    }
    return pos > start;
}

struct Stage {
    const char* suffix;
    uint32_t code;
};

// In the order they are tried.
const Stage STAGES[] = {{"alpha", 0x61}, {"beta", 0x62}, {"rc", 0x63}, {"final", 0x66}, {"test", 0x66}};

const uint32_t TEST_BIT = 0x80;

} // namespace

uint32_t parseVersion(textref text)
{
    uint32_t pos = 0;
    uint32_t major, minor, patch = 0;
    if (!readNumber(text, pos, 255, major) || pos >= text.length() || text[pos] != '.')
        return 0;
    ++pos;
    if (!readNumber(text, pos, 255, minor))
        return 0;
    if (pos < text.length() && text[pos] == '.') {
        ++pos;
        if (!readNumber(text, pos, 255, patch))
            return 0;
    }
    uint32_t stage = 0x66;
    if (pos < text.length()) {
        const Stage* found = nullptr;
        for (const Stage& s : STAGES) {
            const uint32_t n = static_cast<uint32_t>(strlen(s.suffix));
            if (text.length() - pos >= n && memcmp(text.data() + pos, s.suffix, n) == 0) {
                found = &s;
                pos += n;
                break;
            }
        }
        if (!found)
            return 0;
        stage = found->code;
        // "final" and "test" share a code, so only the suffix text tells them apart.
        const bool test = found->code == 0x66 && strcmp(found->suffix, "test") == 0;
        if (test) {
            // A test build keeps its patch in the low seven bits: "1.2.3test" ends in 0x83, and a
            // patch of 128 is refused.
            if (patch >= TEST_BIT)
                return 0;
            patch |= TEST_BIT;
        }
        if (pos < text.length()) {
            // The suffix's number takes the patch's byte, so "1.2.3rc4" is refused.
            if (patch != 0 || test)
                return 0;
            if (!readNumber(text, pos, 255, patch) || pos != text.length())
                return 0;
        }
    }
    return major << 24 | minor << 16 | stage << 8 | patch;
}

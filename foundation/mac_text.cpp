/*
 * Turns typed text into address bytes in one pass, storing each group as soon as it is read, so
 * after -1 out may hold the earlier groups.
 */
#include "foundation/mac_text.h"

#include "foundation/hex_digit.h"

#include <string.h>

int readMacText(const char* text, uint32_t length, unsigned char out[6], bool prefixForm)
{
    int count = 0;
    bool afterGroup = false;
    uint32_t i = 0;
    while (i < length) {
        char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        int high = hexDigit(c);
        if (high >= 0) {
            if (count == 6)
                return -1;
            int value = high;
            ++i;
            // A group ends after two digits even without a separator, so "123" gives 0x12 and
            // 0x03, while "1:23" gives 0x01 and 0x23.
            if (i < length && hexDigit(text[i]) >= 0) {
                value = value * 16 + hexDigit(text[i]);
                ++i;
            }
            out[count++] = static_cast<unsigned char>(value);
            afterGroup = true;
            continue;
        }
        if ((c == ':' || c == '-') && afterGroup) {
            afterGroup = false;
            ++i;
            continue;
        }
        return -1;
    }
    if (prefixForm)
        return count;
    if (count == 0) {
        memset(out, 0, 6);
        return 6;
    }
    return count == 6 ? 6 : -1;
}

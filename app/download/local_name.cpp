/*
 * Judges a name by its text alone: isPlainFileName refuses it on the first bad character or
 * ending, and isDeviceName then compares the part before the first dot, ignoring ASCII case.
 */
#include "app/download/local_name.h"

#include <string.h>

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The system maps these names to devices whatever follows the first dot, and
// also when spaces end the part before it.
bool isDeviceName(const char* name, uint32_t length)
{
    uint32_t base = 0;
    while (base < length && name[base] != '.')
        ++base;
    // Spaces go only after the cut at the dot: "con .txt" gives base 4, then 3, and so matches
    // CON.
    while (base > 0 && name[base - 1] == ' ')
        --base;
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* d : devices) {
        uint32_t n = static_cast<uint32_t>(strlen(d));
        if (n != base)
            continue;
        uint32_t i = 0;
        while (i < n && upper(name[i]) == d[i])
            ++i;
        if (i == n)
            return true;
    }
    // COM1 to COM9 and LPT1 to LPT9.
    if (base == 4 && name[3] >= '1' && name[3] <= '9') {
        char a = upper(name[0]), b = upper(name[1]), c = upper(name[2]);
        if ((a == 'C' && b == 'O' && c == 'M') || (a == 'L' && b == 'P' && c == 'T'))
            return true;
    }
    return false;
}

} // namespace

bool isPlainFileName(textref name)
{
    const char* p = name.data();
    uint32_t n = name.length();
    if (n == 0)
        return false;
    if ((n == 1 && p[0] == '.') || (n == 2 && p[0] == '.' && p[1] == '.'))
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, do not turn negative and fail
        // the control-byte test. NUL is caught there too, before strchr could match its own
        // terminator.
        unsigned char c = static_cast<unsigned char>(p[i]);
        if (c < 0x20 || c == 0x7F || strchr("\\/:<>\"|?*", c))
            return false;
    }
    if (p[n - 1] == '.' || p[n - 1] == ' ')
        return false;
    return !isDeviceName(p, n);
}

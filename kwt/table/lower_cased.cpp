/*
 * Folds ASCII capitals byte for byte, so lengths and match positions in the lowered copy hold for
 * the original text too.
 */
#include "kwt/table/lower_cased.h"

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

string lowerCased(const string& text)
{
    string out(text);
    for (uint32_t i = 0; i < out.size(); ++i)
        out[i] = lower(out[i]);
    return out;
}

bool containsLowered(const string& text, const string& needle)
{
    uint32_t n = needle.size();
    uint32_t size = text.size();
    // An empty needle matches everything, and leaving here keeps the scan from reading its first
    // byte. A needle with capitals finds nothing.
    if (n == 0)
        return true;
    if (n > size)
        return false;
    const char* t = text.data();
    const char* p = needle.data();
    for (uint32_t at = 0; at + n <= size; ++at) {
        if (lower(t[at]) != p[0])
            continue;
        uint32_t i = 1;
        while (i < n && lower(t[at + i]) == p[i])
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

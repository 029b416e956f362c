/*
 * Joins, orders and matches texts by their bytes; the matching helpers check the length first, so
 * a text shorter than the tail or prefix is simply no match.
 */
#include "app/loader/text_functions.h"
#include <ctype.h>
#include <string.h>

string joinTexts(const vector<string>& texts, const char* separator)
{
    string joined;
    for (uint32_t k = 0; k < texts.size(); ++k) {
        if (k != 0)
            joined += separator;
        joined += texts[k];
    }
    return joined;
}

int orderTexts(const string& a, const string& b)
{
    const uint32_t n = a.length() < b.length() ? a.length() : b.length();
    // memcmp compares unsigned bytes, so 0x80 sorts after 'z'. When the common part is equal the
    // length decides: "ab" against "abc" gives -1.
    const int common = n ? memcmp(a.data(), b.data(), n) : 0;
    if (common != 0)
        return common;
    return a.length() < b.length() ? -1 : a.length() > b.length() ? 1 : 0;
}

bool endsWithNoCase(const string& text, const char* tail)
{
    const uint32_t n = static_cast<uint32_t>(strlen(tail));
    if (text.length() < n)
        return false;
    const char* start = text.data() + text.length() - n;
    for (uint32_t k = 0; k < n; ++k) {
        // The casts are needed because tolower is undefined for negative values other than EOF.
        if (tolower(static_cast<unsigned char>(start[k])) != tolower(static_cast<unsigned char>(tail[k])))
            return false;
    }
    return true;
}

bool removePrefix(string& text, const char* prefix)
{
    const uint32_t n = static_cast<uint32_t>(strlen(prefix));
    if (text.length() < n || memcmp(text.data(), prefix, n) != 0)
        return false;
    text = string(text, n);
    return true;
}

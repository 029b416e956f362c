/*
 * Copies the text in runs, adding a carriage return before each bare line feed.
 */
#include "kwt/box/line_ends.h"

string withCarriageReturns(const string& text)
{
    string out;
    const char* p = text.c_str();
    uint32_t n = text.size();
    uint32_t start = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (p[i] != '\n' || (i > 0 && p[i - 1] == '\r'))
            continue;
        out += string(p + start, i - start);
        out += string("\r");
        // The next run starts at the line feed itself, so the feed is copied after the added
        // carriage return.
        start = i;
    }
    out += string(p + start, n - start);
    return out;
}

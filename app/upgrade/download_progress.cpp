/*
 * Builds the progress line piece by piece; a length of 0 means unknown, which also avoids dividing
 * by zero.
 */
#include "app/upgrade/download_progress.h"

namespace {

void appendDecimal(string& out, uint64_t value)
{
    // Twenty digits hold the largest 64-bit value; they are produced lowest first and copied out
    // backwards.
    char digits[20];
    uint32_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0)
        out.push_back(digits[--n]);
}

} // namespace

string downloadProgressText(uint64_t bytes, uint64_t contentLength)
{
    string text("Downloaded ");
    if (contentLength != 0) {
        appendDecimal(text, bytes * 100 / contentLength);
        text += "% (";
    }
    // 1535 bytes show as 1, 1536 as 2.
    appendDecimal(text, (bytes + 512) / 1024);
    text += "kiB";
    if (contentLength != 0)
        text += ")";
    return text;
}

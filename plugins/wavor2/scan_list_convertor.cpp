/*
 * Converts between a list of frequency ranges and its typed text. Parsing splits at commas and
 * reads each piece as the default word or a range; formatting walks the stored pairs and writes
 * them back. parse and validate share one parser, so they accept exactly the same texts.
 */
#include "plugins/wavor2/scan_list_convertor.h"

#include <string.h>

#include "plugins/wavor2/support/vector.h"

WAVOR2_BEGIN

namespace {

typedef vector<unsigned int> Pairs;

// Used by both the parser and reset, so that a typed default and a reset value are identical.
const unsigned int DEFAULT_FROM = 0;
const unsigned int DEFAULT_TO = 7000;

void appendDecimal(string& out, unsigned int value)
{
    // Ten digits hold the largest 32-bit number, 4294967295.
    char digits[10];
    int n = 0;
    // Runs at least once so that 0 gives "0". The digits come out lowest first and are appended in
    // reverse.
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (n)
        out += digits[--n];
}

// Decimal digits from..to (exclusive), at least one, within 32 bits.
bool readDecimal(const char* from, const char* to, unsigned int& value)
{
    if (from == to)
        return false;
    unsigned long long total = 0;
    for (const char* c = from; c != to; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        total = total * 10 + static_cast<unsigned int>(*c - '0');
        // Checked after each digit, so the 64-bit total cannot overflow however long the text is.
        if (total > 0xFFFFFFFFull)
            return false;
    }
    value = static_cast<unsigned int>(total);
    return true;
}

// "a" gives (a, a), "a-b" gives (a, b).
bool readRange(const char* from, const char* to, unsigned int& low, unsigned int& high)
{
    // Splits at the first dash only: in "5180-5200-5" the second part is "5200-5", which
    // readDecimal refuses because of its dash.
    const char* dash = static_cast<const char*>(memchr(from, '-', static_cast<size_t>(to - from)));
    if (!dash) {
        if (!readDecimal(from, to, low))
            return false;
        high = low;
        return true;
    }
    return readDecimal(from, dash, low) && readDecimal(dash + 1, to, high);
}

bool parsePairs(const string& text, Pairs& pairs)
{
    pairs.clear();
    const char* at = text.c_str();
    const char* end = at + text.length();
    for (;;) {
        // An empty text or a trailing comma leaves an empty piece, which readDecimal refuses.
        const char* comma = static_cast<const char*>(memchr(at, ',', static_cast<size_t>(end - at)));
        if (!comma)
            comma = end;
        // The length is compared first, so memcmp stays inside the piece and "default5" does not
        // match.
        if (comma - at == 7 && memcmp(at, "default", 7) == 0) {
            pairs.push_back(DEFAULT_FROM);
            pairs.push_back(DEFAULT_TO);
        } else {
            unsigned int low = 0, high = 0;
            if (!readRange(at, comma, low, high)) {
                pairs.clear();
                return false;
            }
            pairs.push_back(low);
            pairs.push_back(high);
        }
        // "default,5180-5200,5300" ends here with 0, 7000, 5180, 5200, 5300, 5300.
        if (comma == end)
            return true;
        at = comma + 1;
    }
}

} // namespace

string ScanListConvertor::format(const void* object)
{
    const Pairs& pairs = at<Pairs>(object);
    string out;
    for (unsigned int i = 0; i + 1 < pairs.size(); i += 2) {
        if (i)
            out += ',';
        // Only the first number decides, so (0, 100) is also written as "default".
        if (pairs[i] == 0) {
            out += "default";
            continue;
        }
        appendDecimal(out, pairs[i]);
        if (pairs[i] != pairs[i + 1]) {
            out += '-';
            appendDecimal(out, pairs[i + 1]);
        }
    }
    return out;
}

bool ScanListConvertor::parse(const string& text, void* object) { return parsePairs(text, at<Pairs>(object)); }

bool ScanListConvertor::validate(const string& text)
{
    // Keeps the check away from the object's own value, which parse would overwrite.
    Pairs scratch;
    return parsePairs(text, scratch);
}

bool ScanListConvertor::isSet(const void* object)
{
    const Pairs& pairs = at<Pairs>(object);
    return !(pairs.size() == 2 && pairs[0] == 0);
}

void ScanListConvertor::reset(void* object)
{
    Pairs& pairs = at<Pairs>(object);
    pairs.clear();
    pairs.push_back(DEFAULT_FROM);
    pairs.push_back(DEFAULT_TO);
}

bool ScanListConvertor::compare(const void* first, const void* second)
{
    // Orders by text and not by number, so "10000" comes before "5180".
    return format(first).compare(format(second)) < 0;
}

WAVOR2_END

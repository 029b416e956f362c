#include "views/text_order.h"

#include "views/counted_address.h"
#include "views/number_reader.h"

#include <string.h>

namespace {

uint32_t firstNonZeroDigit(const char* s, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        if (s[i] >= '1' && s[i] <= '9')
            return i;
    }
    return string::npos;
}

// Reads the address a text names, or the address before its last ":" (an
// address with a port).
bool readAddressOrWithPort(textref text, Ip6Address& out)
{
    if (readIp6OrDotted(text.data(), text.length(), out))
        return true;
    for (uint32_t i = text.length(); i > 0; --i) {
        if (text[i - 1] == ':')
            return readIp6OrDotted(text.data(), i - 1, out);
    }
    return false;
}

// The address cut to its group's network: /24 for IPv4, /32 for IPv6.
void cutToGroup(Ip6Address& address)
{
    if (address.isV4Mapped())
        address.bytes[15] = 0;
    else
        memset(address.bytes + 4, 0, 12);
}

} // namespace

bool naturalLess(textref a, textref b)
{
    const char* pa = a.data();
    const char* pb = b.data();
    uint32_t na = a.length();
    uint32_t nb = b.length();
    for (;;) {
        uint32_t at = firstNonZeroDigit(pa, na);
        if (at == string::npos)
            return compareText(textref(pa, na), textref(pb, nb)) < 0;
        if (firstNonZeroDigit(pb, nb) != at)
            return compareText(textref(pa, na), textref(pb, nb)) < 0;
        int prefix = memcmp(pa, pb, at);
        if (prefix != 0)
            return prefix < 0;
        uint32_t endA = 0;
        uint32_t endB = 0;
        uint32_t x = readStrtoul(pa + at, na - at, 10, &endA);
        uint32_t y = readStrtoul(pb + at, nb - at, 10, &endB);
        if (x == 0xFFFFFFFFu || y == 0xFFFFFFFFu)
            return compareText(a, b) < 0;
        if (x != y)
            return x < y;
        pa += at + endA;
        na -= at + endA;
        pb += at + endB;
        nb -= at + endB;
    }
}

namespace {

// A decimal number at i (digits only); false when there is none.
bool readVersionPart(textref t, uint32_t& i, uint32_t& value)
{
    if (i >= t.length() || !isDigitChar(t[i]))
        return false;
    uint32_t end = 0;
    value = readStrtoul(t.data() + i, t.length() - i, 10, &end);
    i += end;
    return true;
}

bool startsWithWord(textref t, uint32_t i, const char* word)
{
    uint32_t n = static_cast<uint32_t>(strlen(word));
    return t.length() - i >= n && memcmp(t.data() + i, word, n) == 0;
}

} // namespace

uint32_t versionNumber(textref whole)
{
    uint32_t length = 0;
    while (length < whole.length() && whole[length] != ' ')
        ++length;
    textref t(whole.data(), length);
    uint32_t i = 0;
    uint32_t major = 0, minor = 0, patch = 0;
    if (!readVersionPart(t, i, major) || i >= t.length() || t[i] != '.')
        return 0;
    ++i;
    if (!readVersionPart(t, i, minor))
        return 0;
    bool hasPatch = false;
    if (i < t.length() && t[i] == '.') {
        ++i;
        if (!readVersionPart(t, i, patch))
            return 0;
        hasPatch = true;
    }
    static const struct {
        const char* word;
        uint32_t kind;
        uint32_t flag;
    } words[] = {{"alpha", 'a', 0}, {"beta", 'b', 0}, {"rc", 'c', 0}, {"final", 'f', 0}, {"test", 'f', 0x80}};
    uint32_t kind = 'f';
    uint32_t low = patch;
    if (i < t.length()) {
        uint32_t w = 0;
        while (w < 5 && !startsWithWord(t, i, words[w].word))
            ++w;
        if (w == 5)
            return 0;
        i += static_cast<uint32_t>(strlen(words[w].word));
        kind = words[w].kind;
        if (i < t.length()) {
            if (words[w].flag || (hasPatch && patch != 0))
                return 0;
            if (!readVersionPart(t, i, low) || i != t.length())
                return 0;
        }
        low |= words[w].flag;
    }
    return (major << 24) | (minor << 16) | (kind << 8) | low;
}

bool addressLess(textref a, textref b)
{
    Ip6Address x, y;
    if (readIp6OrDotted(a.data(), a.length(), x) && readIp6OrDotted(b.data(), b.length(), y) && x != y)
        return memcmp(x.bytes, y.bytes, 16) < 0;
    return compareText(a, b) < 0;
}

uint32_t firstLetterCategory(textref text)
{
    if (text.empty())
        return 0;
    unsigned char c = static_cast<unsigned char>(text[0]);
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

string firstLetterName(textref text)
{
    uint32_t c = firstLetterCategory(text);
    return c ? string(1, static_cast<char>(c)) : string();
}

uint32_t addressCategory(textref text)
{
    if (text.empty())
        return 0;
    Ip6Address address;
    if (!readAddressOrWithPort(text, address))
        return firstLetterCategory(text);
    cutToGroup(address);
    uint32_t group;
    memcpy(&group, address.bytes + (address.isV4Mapped() ? 12 : 0), 4);
    return group;
}

string addressCategoryName(textref text)
{
    if (text.empty())
        return string();
    Ip6Address address;
    if (!readAddressOrWithPort(text, address))
        return firstLetterName(text);
    cutToGroup(address);
    return address.isV4Mapped() ? address.getV4().toString() : address.toString(false);
}

/*
 * Keeps a growable text in one block from pluginAlloc, marked by three pointers: start, end of
 * text and end of capacity, with one byte beyond the capacity for the closing zero. Construction,
 * assign and append end in replace or replaceFill, which clamp the range, call reserve for room,
 * shift the tail, write the new part and close the text again. The pointers stay null until a
 * block is needed. Searches answer an index or npos.
 */
#include "plugins/wavor2/support/string.h"

#include <string.h>

#include "plugins/wavor2/support/plugin_memory.h"

WAVOR2_BEGIN

namespace {

// A null text counts as empty, so assign(nullptr) empties the string and compare(nullptr) compares
// with "".
uint32_t textLength(const char* text) { return text ? static_cast<uint32_t>(strlen(text)) : 0; }

// The scan stops at the set's closing zero, so a zero byte inside the text never matches.
bool inSet(char c, const char* set)
{
    for (const char* p = set; *p; ++p)
        if (*p == c)
            return true;
    return false;
}

// Bytes compare as signed, so 0x80 to 0xFF sort before ASCII, unlike with memcmp. After an equal
// prefix the shorter text comes first: "ab" before "abc".
int compareBytes(const char* a, uint32_t na, const char* b, uint32_t nb)
{
    uint32_t n = na < nb ? na : nb;
    for (uint32_t i = 0; i < n; ++i) {
        signed char x = static_cast<signed char>(a[i]);
        signed char y = static_cast<signed char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (na == nb)
        return 0;
    return na < nb ? -1 : 1;
}

} // namespace

string::string(const char* text) : first(nullptr), last(nullptr), capacityEnd(nullptr) { assign(text); }

string::string(const char* data, uint32_t length) : first(nullptr), last(nullptr), capacityEnd(nullptr)
{
    replace(0, 0, data, length);
}

string::string(const char* from, const char* to) : first(nullptr), last(nullptr), capacityEnd(nullptr)
{
    replace(0, 0, from, static_cast<uint32_t>(to - from));
}

string::string(uint32_t count, char c) : first(nullptr), last(nullptr), capacityEnd(nullptr)
{
    replaceFill(0, 0, count, c);
}

// Start 3 and count 10 on "hello" clamp to count 2 and give "lo"; a start past the end gives an
// empty text.
string::string(const string& other, uint32_t start, uint32_t count)
    : first(nullptr), last(nullptr), capacityEnd(nullptr)
{
    uint32_t n = other.length();
    if (start > n)
        start = n;
    if (count > n - start)
        count = n - start;
    replace(0, 0, other.data() + start, count);
}

string::string(const string& other) : first(nullptr), last(nullptr), capacityEnd(nullptr)
{
    if (other.first)
        replace(0, 0, other.data(), other.length());
}

string::~string() { pluginFree(first); }

string& string::assign(const char* text) { return replace(0, length(), text, textLength(text)); }

string& string::append(const char* text) { return replace(length(), 0, text, textLength(text)); }

// Overwrites first without freeing it, so the string must not own a block yet. The largest length
// is refused because adding the closing zero would wrap a 32-bit size to 0.
void string::allocateBlock(uint32_t length)
{
    if (length == 0xFFFFFFFFu)
        pluginAbort();
    first = static_cast<char*>(pluginAlloc(size_t(length) + 1));
    last = first;
    capacityEnd = first + length;
    *first = 0;
}

void string::reserve(uint32_t needed)
{
    if (first && needed <= capacity())
        return;
    // Needs below 16 get capacity 15, a 16-byte block with the zero; from 16 on the capacity is
    // exactly the need, with no slack for later appends.
    uint32_t newCapacity = needed < 16 ? 15 : needed;
    if (newCapacity == 0xFFFFFFFFu)
        pluginAbort();
    char* block = static_cast<char*>(pluginAlloc(size_t(newCapacity) + 1));
    uint32_t n = length();
    if (n)
        memcpy(block, first, n);
    block[n] = 0;
    // The old block may go only now, after its text has been copied.
    pluginFree(first);
    first = block;
    last = block + n;
    capacityEnd = block + newCapacity;
}

string& string::replace(uint32_t at, uint32_t count, const char* data, uint32_t n)
{
    uint32_t len = length();
    if (at > len)
        at = len;
    // at is already clamped, so len - at cannot wrap, while at + count could.
    if (count > len - at)
        count = len - at;
    if (n > 0xFFFFFFF0u - (len - count))
        pluginAbort();
    // A source inside this text may move or be overwritten: copy it first.
    char* copy = nullptr;
    if (n && first && data >= first && data < capacityEnd + 1) {
        copy = static_cast<char*>(pluginAlloc(n));
        memcpy(copy, data, n);
        data = copy;
    }
    uint32_t newLength = len - count + n;
    // A null source on a string without a block leaves it without one; an empty but non-null
    // source goes on and gets a block.
    if (!first && newLength == 0 && !data) {
        pluginFree(copy);
        return *this;
    }
    reserve(newLength);
    // The tail moves before the new text is written, or a longer insert would overwrite it.
    // Replacing 5 characters at 0 of "hello world" with "bye" moves 6 bytes from offset 5 to 3,
    // and the new length is 11 - 5 + 3 = 9.
    memmove(first + at + n, first + at + count, len - at - count);
    if (n)
        memcpy(first + at, data, n);
    last = first + newLength;
    *last = 0;
    pluginFree(copy);
    return *this;
}

// Works like replace, but the fill character comes by value, so no copy of the source is needed.
// Even a fill of 0 gives the string a block.
string& string::replaceFill(uint32_t at, uint32_t count, uint32_t fill, char c)
{
    uint32_t len = length();
    if (at > len)
        at = len;
    if (count > len - at)
        count = len - at;
    if (fill > 0xFFFFFFF0u - (len - count))
        pluginAbort();
    uint32_t newLength = len - count + fill;
    reserve(newLength);
    memmove(first + at + fill, first + at + count, len - at - count);
    memset(first + at, c, fill);
    last = first + newLength;
    *last = 0;
    return *this;
}

// Keeps the block and its capacity for the next text.
void string::clear()
{
    last = first;
    if (first)
        *first = 0;
}

int string::compare(const string& other) const { return compareBytes(data(), length(), other.data(), other.length()); }

int string::compare(const char* text) const { return compareBytes(data(), length(), text, textLength(text)); }

uint32_t string::find(char c, uint32_t from) const
{
    for (uint32_t i = from; i < length(); ++i)
        if (first[i] == c)
            return i;
    return npos;
}

uint32_t string::find(const char* needle, uint32_t from, uint32_t n) const
{
    uint32_t len = length();
    // Testing n against len - from also keeps i + n in the loop from wrapping. An empty needle
    // matches at from, even when from equals the length.
    if (from > len || n > len - from)
        return npos;
    for (uint32_t i = from; i + n <= len; ++i)
        if (n == 0 || memcmp(first + i, needle, n) == 0)
            return i;
    return npos;
}

uint32_t string::find(const char* text, uint32_t from) const { return find(text, from, textLength(text)); }

uint32_t string::rfind(char c, uint32_t from) const
{
    uint32_t len = length();
    if (len == 0)
        return npos;
    uint32_t i = from >= len ? len - 1 : from;
    for (;; --i) {
        if (first[i] == c)
            return i;
        // The test for 0 comes before the decrement, since an unsigned index would wrap and never
        // end the loop.
        if (i == 0)
            return npos;
    }
}

uint32_t string::rfind(const string& other, uint32_t from) const
{
    uint32_t len = length(), n = other.length();
    if (n > len)
        return npos;
    uint32_t i = len - n;
    // from limits where a match starts, not where it ends: in "abab", looking for "ab" from 1
    // gives 0.
    if (from < i)
        i = from;
    for (;; --i) {
        if (n == 0 || memcmp(first + i, other.data(), n) == 0)
            return i;
        if (i == 0)
            return npos;
    }
}

uint32_t string::find_first_of(const char* set, uint32_t from) const
{
    for (uint32_t i = from; i < length(); ++i)
        if (inSet(first[i], set))
            return i;
    return npos;
}

uint32_t string::find_first_not_of(const char* set, uint32_t from) const
{
    for (uint32_t i = from; i < length(); ++i)
        if (!inSet(first[i], set))
            return i;
    return npos;
}

uint32_t string::find_last_of(const char* set, uint32_t from) const
{
    uint32_t len = length();
    if (len == 0)
        return npos;
    for (uint32_t i = from >= len ? len - 1 : from;; --i) {
        if (inSet(first[i], set))
            return i;
        if (i == 0)
            return npos;
    }
}

// A text made only of characters in the set gives npos, as an empty one does.
uint32_t string::find_last_not_of(const char* set, uint32_t from) const
{
    uint32_t len = length();
    if (len == 0)
        return npos;
    for (uint32_t i = from >= len ? len - 1 : from;; --i) {
        if (!inSet(first[i], set))
            return i;
        if (i == 0)
            return npos;
    }
}

string operator+(const string& a, const string& b)
{
    string result(a);
    result.append(b);
    return result;
}

WAVOR2_END

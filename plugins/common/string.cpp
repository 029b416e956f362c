/*
 * Implements an owning text over one heap block. Assigning, appending, inserting and erasing all
 * end in replace or replaceFill, which clamp the range, secure room, shift the tail and then set
 * last and the NUL. Constructors fill a fresh object through initialise, or through replaceFill
 * for a repeated character. The searches read the bytes between first and last and answer npos
 * when nothing matches. Growth frees the old block, so pointers into the text do not survive it.
 */
#include "plugins/common/string.h"

#include <string.h>

#include "plugins/common/plugin_memory.h"

PLUGIN_BEGIN

namespace {

uint32_t textLength(const char* text) { return text ? static_cast<uint32_t>(strlen(text)) : 0; }

// The set ends at its NUL, so a NUL byte inside the text never counts as a member.
bool inSet(char c, const char* set)
{
    for (const char* p = set; *p; ++p)
        if (*p == c)
            return true;
    return false;
}

int compareBytes(const char* a, uint32_t na, const char* b, uint32_t nb)
{
    uint32_t n = na < nb ? na : nb;
    // Skips the common prefix eight bytes at a time; the first differing
    // byte then decides as a signed character.
    uint32_t i = 0;
    // Runs only while both texts have eight whole bytes left; memcpy allows reads from unaligned
    // places.
    while (i + 8 <= n) {
        uint64_t x, y;
        memcpy(&x, a + i, 8);
        memcpy(&y, b + i, 8);
        if (x != y)
            break;
        i += 8;
    }
    // Starts at the group that differed, or at the fewer than eight bytes left over. As a signed
    // value 0x80 is -128 and sorts before 'A', unlike in strcmp.
    for (; i < n; ++i) {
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

string::string(const char* text) : first(nullptr), last(nullptr), capacityEnd(nullptr)
{
    // A null text leaves the three pointers null, while "" gets a block of capacity 15; both have
    // length zero.
    if (text)
        initialise(text, textLength(text));
}

string::string(const char* data, uint32_t length) : first(nullptr), last(nullptr), capacityEnd(nullptr)
{
    if (data || length)
        initialise(data, length);
}

string::string(const char* from, const char* to) : first(nullptr), last(nullptr), capacityEnd(nullptr)
{
    if (from || to != from)
        initialise(from, static_cast<uint32_t>(to - from));
}

string::string(uint32_t count, char c) : first(nullptr), last(nullptr), capacityEnd(nullptr)
{
    // Even a count of zero yields a block here, because reserve allocates whenever there is none.
    replaceFill(0, 0, count, c);
}

string::string(const string& other, uint32_t start, uint32_t count)
    : first(nullptr), last(nullptr), capacityEnd(nullptr)
{
    uint32_t n = other.length();
    // A start past the end gives an empty text. Limiting count by n - start avoids the overflow of
    // start + count when count is npos: length 5 with start 3 leaves 2.
    if (start > n)
        start = n;
    if (count > n - start)
        count = n - start;
    if (other.first)
        initialise(other.data() + start, count);
}

string::string(const string& other) : first(nullptr), last(nullptr), capacityEnd(nullptr)
{
    if (other.first)
        initialise(other.data(), other.length());
}

string::~string() { pluginFree(first); }

string& string::assign(const char* text) { return replace(0, length(), text, textLength(text)); }

string& string::append(const char* text) { return replace(length(), 0, text, textLength(text)); }

void string::allocateBlock(uint32_t length)
{
    // With a 32-bit size_t, length + 1 would wrap to zero for this value.
    if (length == 0xFFFFFFFFu)
        pluginFatal("string::allocateBlock out of memory");
    first = static_cast<char*>(pluginAlloc(size_t(length) + 1, "string::allocateBlock out of memory"));
    last = first;
    capacityEnd = first + length;
    *first = 0;
}

void string::initialise(const char* data, uint32_t n)
{
    if (n > 0xFFFFFFF0u)
        pluginFatal("string::reserve out of memory");
    uint32_t capacity = n < 16 ? 15 : n;
    first = static_cast<char*>(pluginAlloc(size_t(capacity) + 1, "string::reserve out of memory"));
    if (n)
        memcpy(first, data, n);
    last = first + n;
    capacityEnd = first + capacity;
    *last = 0;
}

void string::reserve(uint32_t needed)
{
    // Without a block the function goes on even for needed 0, so first is never null on return;
    // replaceFill relies on this.
    if (first && needed <= capacity())
        return;
    // Past the check above, the new capacity exceeds the old one, so the present text and its NUL
    // fit.
    uint32_t newCapacity = needed < 16 ? 15 : needed;
    if (newCapacity == 0xFFFFFFFFu)
        pluginFatal("string::reserve out of memory");
    char* block = static_cast<char*>(pluginAlloc(size_t(newCapacity) + 1, "string::reserve out of memory"));
    uint32_t n = length();
    if (n)
        memcpy(block, first, n);
    block[n] = 0;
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
    if (count > len - at)
        count = len - at;
    // Compares against the room left beside the kept characters, since adding n first could wrap.
    if (n > 0xFFFFFFF0u - (len - count))
        pluginFatal("string::reserve out of memory");
    uint32_t newLength = len - count + n;
    // Erasing from a text without a block keeps it that way; a non-null empty source goes on and
    // gets a block.
    if (!first && newLength == 0 && !data)
        return *this;
    // Replacing 2 characters at 1 in "abcdef" by 3 gives a tail of 3, which moves from offset 3 to
    // 4; the new length is 7.
    uint32_t tail = len - at - count;
    // True for calls such as s.append(s), whose source lies in the block about to change; the
    // terminator's byte counts too.
    bool inside = n && first && data >= first && data < capacityEnd + 1;
    if (!inside && first && newLength <= capacity()) {
        // Fits: move the tail once and copy the new characters in place.
        if (n != count && tail)
            memmove(first + at + n, first + at + count, tail);
        if (n)
            memcpy(first + at, data, n);
    } else if (!inside) {
        // Grows (exact fit): the head, the new characters and the tail go
        // straight into the new block.
        uint32_t newCapacity = newLength < 16 ? 15 : newLength;
        char* block = static_cast<char*>(pluginAlloc(size_t(newCapacity) + 1, "string::reserve out of memory"));
        if (at)
            memcpy(block, first, at);
        if (n)
            memcpy(block + at, data, n);
        if (tail)
            memcpy(block + at + n, first + at + count, tail);
        // The old block may go only now, after its head and tail were copied.
        pluginFree(first);
        first = block;
        capacityEnd = block + newCapacity;
    } else {
        // A source inside this text may move or be overwritten: copy it first.
        char* copy = static_cast<char*>(pluginAlloc(n, "string::reserve out of memory"));
        memcpy(copy, data, n);
        // May replace the block but keeps the contents, so at and count still mark the same
        // characters.
        reserve(newLength);
        memmove(first + at + n, first + at + count, tail);
        memcpy(first + at, copy, n);
        pluginFree(copy);
    }
    last = first + newLength;
    *last = 0;
    return *this;
}

string& string::replaceFill(uint32_t at, uint32_t count, uint32_t fill, char c)
{
    uint32_t len = length();
    if (at > len)
        at = len;
    if (count > len - at)
        count = len - at;
    if (fill > 0xFFFFFFF0u - (len - count))
        pluginFatal("string::reserve out of memory");
    uint32_t newLength = len - count + fill;
    reserve(newLength);
    // Must precede the fill, which would otherwise overwrite tail characters when fill exceeds
    // count.
    memmove(first + at + fill, first + at + count, len - at - count);
    memset(first + at, c, fill);
    last = first + newLength;
    *last = 0;
    return *this;
}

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
    uint32_t len = length();
    if (from >= len)
        return npos;
    const void* hit = memchr(first + from, c, len - from);
    return hit ? static_cast<uint32_t>(static_cast<const char*>(hit) - first) : npos;
}

uint32_t string::find(const char* needle, uint32_t from, uint32_t n) const
{
    uint32_t len = length();
    // Tested by subtraction so that from + n cannot wrap.
    if (from > len || n > len - from)
        return npos;
    // An empty needle matches at from, even at the very end; returning here also keeps n - 1 below
    // from wrapping.
    if (n == 0)
        return from;
    // Candidates are the places of the first character.
    const char* end = first + len - n + 1;
    // For length 6 and n 3, end lies at offset 4, so starts 0 to 3 are tried and memcmp stays
    // within the text.
    for (const char* p = first + from; p < end;) {
        p = static_cast<const char*>(memchr(p, needle[0], static_cast<size_t>(end - p)));
        if (!p)
            return npos;
        if (memcmp(p + 1, needle + 1, n - 1) == 0)
            return static_cast<uint32_t>(p - first);
        ++p;
    }
    return npos;
}

uint32_t string::find(const char* text, uint32_t from) const { return find(text, from, textLength(text)); }

uint32_t string::rfind(char c, uint32_t from) const
{
    uint32_t len = length();
    if (len == 0)
        return npos;
    uint32_t i = from >= len ? len - 1 : from;
    // The index is unsigned, so zero is tested before the decrement; a condition i >= 0 would
    // never end the loop.
    for (;; --i) {
        if (first[i] == c)
            return i;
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
    // from limits where a match starts, not where it ends: in "abab", searching "ab" from 2 finds
    // 2.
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
    // The default npos is clamped to the last character, and an empty text has already returned,
    // so len - 1 cannot wrap.
    for (uint32_t i = from >= len ? len - 1 : from;; --i) {
        if (inSet(first[i], set))
            return i;
        if (i == 0)
            return npos;
    }
}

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
    // The copy is sized for a alone, so the append allocates a second block when the sum exceeds
    // its capacity.
    string result(a);
    result.append(b);
    return result;
}

PLUGIN_END

#pragma once
// The system's text: one pointer to a heap block {u32 length; characters; NUL}.
// Empty strings from default construction and moves share one static block
// that is never written. Bytes only, no encoding.
#include <stdint.h>
#include <string.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/vector.h"

class string;

// A non-owning view of text: valid only while the viewed text lives.
class textref {
public:
    textref() : text(""), count(0) {}
    textref(const char* s) : text(s ? s : ""), count(s ? static_cast<uint32_t>(strlen(s)) : 0) {}
    textref(const char* s, uint32_t n) : text(s), count(n) {}
    inline textref(const string& s);

    const char* data() const { return text; }
    uint32_t length() const { return count; }
    uint32_t size() const { return count; }
    bool empty() const { return count == 0; }
    char operator[](uint32_t i) const { return text[i]; }

private:
    const char* text;
    uint32_t count;
};

class string {
public:
    typedef char* iterator;
    typedef const char* const_iterator;
    static const uint32_t npos = 0xFFFFFFFFu;

    string();
    string(const char* s);
    string(const char* s, uint32_t n);
    string(const char* from, const char* to);
    string(uint32_t n, char c);
    string(const string& other);
    string(string&& other);
    string(const string& other, uint32_t pos, uint32_t n = npos);
    explicit string(textref t);
    // Decimal text of the number.
    explicit string(int32_t value);
    explicit string(uint32_t value);
    ~string();

    string& operator=(const string& other) { return assign(other); }
    string& operator=(string&& other);
    string& operator=(const char* s) { return assign(s); }
    string& operator=(char c) { return assign(1, c); }

    uint32_t length() const { return *reinterpret_cast<const uint32_t*>(block); }
    uint32_t size() const { return length(); }
    bool empty() const { return length() == 0; }
    const char* c_str() const { return block + 4; }
    const char* data() const { return block + 4; }
    char* data() { return block + 4; }
    // Block size minus 9; 0 on the shared empty block.
    uint32_t capacity() const;
    void reserve(uint32_t n)
    {
        // An owned block holds the length word, the characters and the NUL
        // and is a multiple of 8 bytes, so its capacity is at least
        // ((length + 16) AND NOT 7) - 9 without asking the heap; only the
        // shared block has length 0.
        uint32_t len = length();
        if (len != 0 && n <= ((len + 16) & ~7u) - 9)
            return;
        reserveFromHeap(n);
    }
    void clear();
    void resize(uint32_t n, char fill = '\0');
    void swap(string& other)
    {
        char* b = block;
        block = other.block;
        other.block = b;
    }

    iterator begin() { return block + 4; }
    iterator end() { return block + 4 + length(); }
    const_iterator begin() const { return block + 4; }
    const_iterator end() const { return block + 4 + length(); }
    char& operator[](uint32_t i) { return block[4 + i]; }
    char operator[](uint32_t i) const { return block[4 + i]; }
    char& front() { return block[4]; }
    char& back() { return block[4 + length() - 1]; }
    char front() const { return block[4]; }
    char back() const { return block[4 + length() - 1]; }

    string& assign(uint32_t n, char c);
    string& assign(const char* from, const char* to);
    string& assign(const string& other);
    string& assign(const string& other, uint32_t pos, uint32_t n);
    string& assign(const char* s, uint32_t n);
    string& assign(const char* s);

    string& append(uint32_t n, char c);
    string& append(const char* from, const char* to) { return append(from, static_cast<uint32_t>(to - from)); }
    string& append(const string& other) { return append(other.data(), other.length()); }
    string& append(const string& other, uint32_t pos, uint32_t n);
    string& append(const char* s, uint32_t n)
    {
        // Room that the block is known to have (see reserve) takes the
        // characters without asking the heap; a source inside the block may
        // overlap the end, which memmove allows.
        uint32_t len = length();
        if (len != 0 && n <= ((len + 16) & ~7u) - 9 - len) {
            memmove(block + 4 + len, s, n);
            setLength(len + n);
            return *this;
        }
        return appendGrowing(s, n);
    }
    string& append(const char* s) { return append(s, static_cast<uint32_t>(strlen(s))); }
    void push_back(char c) { append(1, c); }
    string& operator+=(const string& other) { return append(other); }
    string& operator+=(const char* s) { return append(s); }
    string& operator+=(char c) { return append(1, c); }
    string& operator+=(textref t) { return append(t.data(), t.length()); }

    // Inserting at an index; pos must not exceed the length.
    string& insert(uint32_t pos, uint32_t n, char c);
    string& insert(uint32_t pos, const char* from, const char* to)
    {
        return insert(pos, from, static_cast<uint32_t>(to - from));
    }
    string& insert(uint32_t pos, const string& other) { return insert(pos, other.data(), other.length()); }
    string& insert(uint32_t pos, const string& other, uint32_t pos2, uint32_t n);
    string& insert(uint32_t pos, const char* s, uint32_t n);
    string& insert(uint32_t pos, const char* s) { return insert(pos, s, static_cast<uint32_t>(strlen(s))); }
    // Literal 0 as the index would otherwise also match the iterator forms.
    string& insert(int pos, const char* s) { return insert(static_cast<uint32_t>(pos), s); }
    string& insert(int pos, const string& other) { return insert(static_cast<uint32_t>(pos), other); }
    string& insert(int pos, uint32_t n, char c) { return insert(static_cast<uint32_t>(pos), n, c); }
    // Inserting before an iterator; answers the position of the first inserted character.
    iterator insert(iterator it, char c) { return insertAt(it, 1, c); }
    iterator insert(iterator it, uint32_t n, char c) { return insertAt(it, n, c); }
    iterator insert(iterator it, const char* from, const char* to);
    iterator insert(iterator it, const string& other);
    iterator insert(iterator it, const string& other, uint32_t pos2, uint32_t n);
    iterator insert(iterator it, const char* s, uint32_t n);
    iterator insert(iterator it, const char* s);

    iterator erase(iterator it);
    iterator erase(iterator from, iterator to);
    string& erase(uint32_t pos = 0, uint32_t n = npos);
    string& erase(int pos, uint32_t n = npos) { return erase(static_cast<uint32_t>(pos), n); }

    // Replacing [pos, pos + n) (the end clamped to the length).
    string& replace(uint32_t pos, uint32_t n, uint32_t count, char c);
    string& replace(uint32_t pos, uint32_t n, const char* from, const char* to);
    string& replace(uint32_t pos, uint32_t n, const string& other);
    string& replace(uint32_t pos, uint32_t n, const string& other, uint32_t pos2, uint32_t n2);
    string& replace(uint32_t pos, uint32_t n, const char* s, uint32_t count);
    string& replace(uint32_t pos, uint32_t n, const char* s);
    // Replacing [from, to).
    string& replace(iterator from, iterator to, uint32_t count, char c);
    string& replace(iterator from, iterator to, const char* first, const char* last);
    string& replace(iterator from, iterator to, const string& other);
    string& replace(iterator from, iterator to, const string& other, uint32_t pos2, uint32_t n2);
    string& replace(iterator from, iterator to, const char* s, uint32_t count);
    string& replace(iterator from, iterator to, const char* s);
    // Replaces every occurrence, left to right; replaced text is not searched again.
    string& replaceAll(textref pattern, textref replacement);

    uint32_t copy(char* buffer, uint32_t n, uint32_t pos = 0) const;
    string substr(uint32_t pos = 0, uint32_t n = npos) const { return string(*this, pos, n); }
    // The fields between separators, empty ones included.
    vector<string> split(char separator) const;

    // Searches answer npos when nothing is found.
    uint32_t find(char c, uint32_t pos = 0) const;
    uint32_t find(const char* s, uint32_t pos, uint32_t n) const;
    uint32_t find(const char* s, uint32_t pos = 0) const { return find(s, pos, static_cast<uint32_t>(strlen(s))); }
    uint32_t find(const string& s, uint32_t pos = 0) const { return find(s.data(), pos, s.length()); }
    uint32_t rfind(char c, uint32_t pos = npos) const;
    uint32_t rfind(const char* s, uint32_t pos, uint32_t n) const;
    uint32_t rfind(const char* s, uint32_t pos = npos) const { return rfind(s, pos, static_cast<uint32_t>(strlen(s))); }
    uint32_t rfind(const string& s, uint32_t pos = npos) const { return rfind(s.data(), pos, s.length()); }
    uint32_t find_first_of(const char* set, uint32_t pos, uint32_t n) const;
    uint32_t find_first_of(const char* set, uint32_t pos = 0) const
    {
        return find_first_of(set, pos, static_cast<uint32_t>(strlen(set)));
    }
    uint32_t find_first_of(const string& set, uint32_t pos = 0) const
    {
        return find_first_of(set.data(), pos, set.length());
    }
    uint32_t find_first_of(char c, uint32_t pos = 0) const { return find(c, pos); }
    uint32_t find_last_of(const char* set, uint32_t pos, uint32_t n) const;
    uint32_t find_last_of(const char* set, uint32_t pos = npos) const
    {
        return find_last_of(set, pos, static_cast<uint32_t>(strlen(set)));
    }
    uint32_t find_last_of(const string& set, uint32_t pos = npos) const
    {
        return find_last_of(set.data(), pos, set.length());
    }
    uint32_t find_last_of(char c, uint32_t pos = npos) const { return rfind(c, pos); }
    uint32_t find_first_not_of(const char* set, uint32_t pos, uint32_t n) const;
    uint32_t find_first_not_of(const char* set, uint32_t pos = 0) const
    {
        return find_first_not_of(set, pos, static_cast<uint32_t>(strlen(set)));
    }
    uint32_t find_first_not_of(const string& set, uint32_t pos = 0) const
    {
        return find_first_not_of(set.data(), pos, set.length());
    }
    uint32_t find_first_not_of(char c, uint32_t pos = 0) const;
    uint32_t find_last_not_of(const char* set, uint32_t pos, uint32_t n) const;
    uint32_t find_last_not_of(const char* set, uint32_t pos = npos) const
    {
        return find_last_not_of(set, pos, static_cast<uint32_t>(strlen(set)));
    }
    uint32_t find_last_not_of(const string& set, uint32_t pos = npos) const
    {
        return find_last_not_of(set.data(), pos, set.length());
    }
    uint32_t find_last_not_of(char c, uint32_t pos = npos) const;

    // -1, 0 or 1: bytes compared as signed characters, then the shorter first.
    inline int compare(textref other) const;
    int compare(uint32_t pos, uint32_t n, textref other) const;
    int compare(const char* s) const { return compare(textref(s)); }
    int compare(uint32_t pos, uint32_t n, const char* s, uint32_t count) const
    {
        return compare(pos, n, textref(s, count));
    }
    int compare(uint32_t pos, uint32_t n, const char* s) const { return compare(pos, n, textref(s)); }

private:
    bool shared() const;
    void reserveFromHeap(uint32_t n);
    string& appendGrowing(const char* s, uint32_t n);
    void setLength(uint32_t n)
    {
        *reinterpret_cast<uint32_t*>(block) = n;
        block[4 + n] = '\0';
    }
    iterator insertAt(iterator it, uint32_t n, char c);
    string& replaceText(uint32_t pos, uint32_t n, const char* s, uint32_t count);
    string& replaceFill(uint32_t pos, uint32_t n, uint32_t count, char c);

    char* block;
};

inline textref::textref(const string& s) : text(s.data()), count(s.length()) {}

// Signed byte order, then length: the order of every string comparison.
// Inline: ordered maps and sorts compare keys in their innermost loops.
namespace textorder {

// The order of two 8-byte pieces that differ: their first differing byte
// (in text order) compared as a signed character. In big-endian order with
// every sign bit flipped, the pieces compare as unsigned numbers exactly so.
inline int pieceOrder(uint64_t u, uint64_t v, const char* x, const char* y)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    (void)x;
    (void)y;
    const uint64_t signs = 0x8080808080808080ull;
    return (__builtin_bswap64(u) ^ signs) < (__builtin_bswap64(v) ^ signs) ? -1 : 1;
#else
    uint32_t at = 0;
    while (x[at] == y[at])
        ++at;
    return static_cast<signed char>(x[at]) < static_cast<signed char>(y[at]) ? -1 : 1;
#endif
}

inline uint64_t piece(const char* p)
{
    uint64_t u;
    memcpy(&u, p, 8);
    return u;
}

// The order of two texts whose first differing byte is at the given place.
inline int byteOrder(const char* x, const char* y, uint32_t at)
{
    return static_cast<signed char>(x[at]) < static_cast<signed char>(y[at]) ? -1 : 1;
}

#if defined(__SSE2__)
// Bit k set where byte k of the two 16-byte blocks differs.
inline uint32_t blockDiffers(const char* x, const char* y)
{
    __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x));
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(u, v))) ^ 0xFFFFu;
}

// The order of the first n >= 16 bytes: sixteen at a time while more than
// 32 remain, then the last 16 to 32 as two blocks joined into one mask (the
// second may overlap the first; its bits shift to the bytes they stand
// for). The first differing byte decides as a signed character. 0 when all
// are equal.
inline int blockOrder(const char* x, const char* y, uint32_t n)
{
    uint32_t i = 0;
    for (; n - i > 32; i += 16) {
        uint32_t differ = blockDiffers(x + i, y + i);
        if (differ != 0)
            return byteOrder(x, y, i + static_cast<uint32_t>(__builtin_ctz(differ)));
    }
    uint32_t differ = blockDiffers(x + i, y + i) | blockDiffers(x + n - 16, y + n - 16) << (n - i - 16);
    if (differ == 0)
        return 0;
    return byteOrder(x, y, i + static_cast<uint32_t>(__builtin_ctz(differ)));
}
#endif

} // namespace textorder

inline int compareText(textref a, textref b)
{
    using textorder::piece;
    using textorder::pieceOrder;
    uint32_t n = a.length() < b.length() ? a.length() : b.length();
    const char* x = a.data();
    const char* y = b.data();
#if defined(__SSE2__)
    if (n >= 16) {
        int order = textorder::blockOrder(x, y, n);
        if (order != 0)
            return order;
        return a.length() == b.length() ? 0 : (a.length() < b.length() ? -1 : 1);
    }
#endif
    if (n >= 8) {
        // The equal prefix sixteen bytes at a time, then the last eight bytes
        // (which may overlap bytes already found equal).
        uint32_t i = 0;
        for (; i + 16 <= n; i += 16) {
            uint64_t u0 = piece(x + i), v0 = piece(y + i);
            uint64_t u1 = piece(x + i + 8), v1 = piece(y + i + 8);
            if (((u0 ^ v0) | (u1 ^ v1)) != 0)
                return u0 != v0 ? pieceOrder(u0, v0, x + i, y + i) : pieceOrder(u1, v1, x + i + 8, y + i + 8);
        }
        if (i + 8 <= n) {
            uint64_t u = piece(x + i), v = piece(y + i);
            if (u != v)
                return pieceOrder(u, v, x + i, y + i);
            i += 8;
        }
        if (i < n) {
            uint64_t u = piece(x + n - 8), v = piece(y + n - 8);
            if (u != v)
                return pieceOrder(u, v, x + n - 8, y + n - 8);
        }
    } else {
        for (uint32_t i = 0; i < n; ++i) {
            signed char p = static_cast<signed char>(x[i]);
            signed char q = static_cast<signed char>(y[i]);
            if (p != q)
                return p < q ? -1 : 1;
        }
    }
    if (a.length() == b.length())
        return 0;
    return a.length() < b.length() ? -1 : 1;
}

inline int string::compare(textref other) const { return compareText(*this, other); }

inline bool operator==(const string& a, const string& b)
{
    return a.length() == b.length() && memcmp(a.data(), b.data(), a.length()) == 0;
}
inline bool operator==(const string& a, const char* b)
{
    uint32_t n = static_cast<uint32_t>(strlen(b));
    return a.length() == n && memcmp(a.data(), b, n) == 0;
}
inline bool operator==(const char* a, const string& b) { return b == a; }
inline bool operator!=(const string& a, const string& b) { return !(a == b); }
inline bool operator!=(const string& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const string& b) { return !(b == a); }
inline bool operator<(const string& a, const string& b) { return a.compare(b) < 0; }
inline bool operator>(const string& a, const string& b) { return a.compare(b) > 0; }
inline bool operator<=(const string& a, const string& b) { return a.compare(b) <= 0; }
inline bool operator>=(const string& a, const string& b) { return a.compare(b) >= 0; }

// Equal lengths and equal bytes.
inline bool sameText(const string& a, const string& b) { return a == b; }

string operator+(const string& a, const string& b);
string operator+(const string& a, const char* b);
string operator+(const char* a, const string& b);
string operator+(const string& a, char b);
string operator+(string&& a, const string& b);
string operator+(string&& a, const char* b);
string operator+(string&& a, char b);

inline void swap(string& a, string& b) { a.swap(b); }

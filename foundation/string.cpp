/*
 * Implements a growable byte string whose state is one pointer to a block holding length,
 * characters and NUL. Constructors build a block at its final size. Later edits find room through
 * reserve or appendGrowing, change the characters, then write the new length and NUL. Many
 * overloads only turn iterators, substrings or C strings into a position and a count and pass them
 * to one counted form. Two rules run through the code: the shared empty block is neither written
 * nor freed, and a source may lie inside the string being changed, so edits detect that or copy
 * first.
 */
#include "foundation/string.h"

#include "foundation/base.h"

#include <stdlib.h>

namespace {

// The shared empty block: length 0 and a NUL, in read-only storage.
const uint32_t emptyBlock[2] = {0, 0};

// The cast drops const only so that the block pointer can hold this address. Whether a string owns
// its block is decided by comparing with this address, not by a length of 0, because an owned
// block can be empty too.
char* sharedBlock() { return reinterpret_cast<char*>(const_cast<uint32_t*>(emptyBlock)); }

// The largest length whose block size still fits in 32 bits; anything longer
// is out of memory rather than a wrapped, too small block.
const uint32_t longestText = 0xFFFFFFFFu - 16;

// A block for n characters: the largest multiple of 8 not above n + 16.
char* allocateBlock(uint32_t n)
{
    if (n > longestText)
        fatalStopReport("string::allocateBlock out of memory");
    // Rounding n + 16 down leaves at least n + 9 bytes, while the length word, text and NUL need n
    // + 5. For n = 7 this is 23 rounded to 16, for n = 8 it is 24.
    size_t bytes = (static_cast<size_t>(n) + 16) & ~static_cast<size_t>(7);
    char* b = static_cast<char*>(malloc(bytes));
    if (!b)
        fatalStopReport("string::allocateBlock out of memory");
    *reinterpret_cast<uint32_t*>(b) = n;
    b[4 + n] = '\0';
    return b;
}

// Copies n bytes; up to 16 (most keys, names and numbers) through two
// overlapping moves of a fixed width instead of a call.
inline void copyText(char* to, const char* from, uint32_t n)
{
    // Both pieces are loaded before either is stored. For n = 11 the head covers bytes 0 to 7 and
    // the tail bytes 3 to 10, and the shared bytes 3 to 7 are written twice with the same values.
    if (n >= 8 && n <= 16) {
        uint64_t head, tail;
        memcpy(&head, from, 8);
        memcpy(&tail, from + n - 8, 8);
        memcpy(to, &head, 8);
        memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        uint32_t head, tail;
        memcpy(&head, from, 4);
        memcpy(&tail, from + n - 4, 4);
        memcpy(to, &head, 4);
        memcpy(to + n - 4, &tail, 4);
    } else if (n < 4) {
        for (uint32_t i = 0; i < n; ++i)
            to[i] = from[i];
    } else
        memcpy(to, from, n);
}

char* blockFor(const char* s, uint32_t n)
{
    char* b = allocateBlock(n);
    copyText(b + 4, s, n);
    return b;
}

// Digits are produced from the last to the first, so the buffer is filled from its end. The
// longest result, a sign and ten digits, takes 11 of the 12 bytes.
char* decimalBlock(uint32_t magnitude, bool negative)
{
    char digits[12];
    char* p = digits + sizeof digits;
    while (magnitude) {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    // The loop yields no digit for 0, so the zero is written here.
    if (p == digits + sizeof digits)
        *--p = '0';
    else if (negative)
        *--p = '-';
    return blockFor(p, static_cast<uint32_t>(digits + sizeof digits - p));
}

// Blocks above this grow by resizing; smaller ones move (see reserveFromHeap).
const size_t smallBlock = 1024;

// len + n, stopping where the sum would wrap.
uint32_t grown(uint32_t len, uint32_t n)
{
    // len is itself at most longestText, so the subtraction cannot wrap, whereas testing len + n
    // directly could.
    if (n > longestText - len)
        fatalStopReport("string::reserve out of memory");
    return len + n;
}

// The count is explicit, so a NUL byte can be a member of the set. An empty set contains nothing.
bool inSet(char c, const char* set, uint32_t n) { return n && memchr(set, c, n) != nullptr; }

} // namespace

string::string() : block(sharedBlock()) {}
string::string(const char* s) : block(blockFor(s, static_cast<uint32_t>(strlen(s)))) {}
string::string(const char* s, uint32_t n) : block(blockFor(s, n)) {}
string::string(const char* from, const char* to) : block(blockFor(from, static_cast<uint32_t>(to - from))) {}
string::string(uint32_t n, char c) : block(allocateBlock(n)) { memset(block + 4, c, n); }
// Copying an empty string still allocates an owned block of 16 bytes. Only default construction
// and moves use the shared one.
string::string(const string& other) : block(blockFor(other.data(), other.length())) {}
// The source is left on the shared block, so its destructor does not free the block that was taken
// over.
string::string(string&& other) : block(other.block) { other.block = sharedBlock(); }
string::string(const string& other, uint32_t pos, uint32_t n) : block(nullptr)
{
    // pos must not exceed the other length, or this unsigned subtraction wraps. With length 10 and
    // pos 7, rest is 3, and the default n of npos is cut to 3.
    uint32_t rest = other.length() - pos;
    block = blockFor(other.data() + pos, n < rest ? n : rest);
}
string::string(textref t) : block(blockFor(t.data(), t.length())) {}
// The magnitude is negated in unsigned arithmetic because the lowest int32_t has no positive
// counterpart: -2147483648 gives 2147483648, which fits in uint32_t.
string::string(int32_t value)
    : block(decimalBlock(value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value), value < 0))
{
}
string::string(uint32_t value) : block(decimalBlock(value, false)) {}

string::~string()
{
    if (!shared())
        free(block);
}

bool string::shared() const { return block == sharedBlock(); }

string& string::operator=(string&& other)
{
    // Without this test a self-move would free the block and end on the shared empty one, losing
    // the text.
    if (this != &other) {
        if (!shared())
            free(block);
        block = other.block;
        other.block = sharedBlock();
    }
    return *this;
}

uint32_t string::capacity() const
{
    if (shared())
        return 0;
    // The 9 matches allocateBlock, which provides at least n + 9 bytes. A 24-byte block thus
    // reports 15.
    return static_cast<uint32_t>(heapBlockSize(block) - 9);
}

// The growth step: a block of exactly ((max(n, 15) + 16) AND NOT 7) bytes
// holding the length word, the characters and the NUL. The heap serves a
// small block fastest as a fresh block, a copy and a free (resizing takes
// its slower general road); a large one it may grow in place, which spares
// copying a long text at every step.
void string::reserveFromHeap(uint32_t n)
{
    // An owned string of length 0 also arrives here, since the quick test in reserve needs a
    // nonzero length. The heap's answer then avoids a needless new block.
    if (!shared() && capacity() >= n)
        return;
    // The minimum of 15 gives a first block of 24 bytes, so short texts built piece by piece do
    // not reallocate at every step.
    uint32_t m = n < 15 ? 15 : n;
    if (m > longestText)
        fatalStopReport("string::reserve out of memory");
    size_t bytes = (static_cast<size_t>(m) + 16) & ~static_cast<size_t>(7);
    if (!shared() && bytes > smallBlock) {
        char* b = static_cast<char*>(realloc(block, bytes));
        if (!b)
            fatalStopReport("string::reserve out of memory");
        block = b;
        return;
    }
    char* b = static_cast<char*>(malloc(bytes));
    if (!b)
        fatalStopReport("string::reserve out of memory");
    // The 5 extra bytes are the length word and the NUL. This also works from the shared block,
    // whose 8 bytes supply a zero length and a NUL.
    memcpy(b, block, static_cast<size_t>(length()) + 5);
    if (!shared())
        free(block);
    block = b;
}

void string::clear()
{
    // The shared block is read-only and already empty. An owned block is kept, so its capacity
    // remains for the next text.
    if (!shared())
        setLength(0);
}

void string::resize(uint32_t n, char fill)
{
    // Shortening implies a nonzero length, hence an owned block that setLength may write. Growing
    // goes through append, which obtains one if needed.
    uint32_t len = length();
    if (n > len)
        append(n - len, fill);
    else if (n < len)
        setLength(n);
}

string& string::assign(uint32_t n, char c)
{
    clear();
    return append(n, c);
}

string& string::assign(const char* from, const char* to) { return assign(from, static_cast<uint32_t>(to - from)); }

string& string::assign(const string& other)
{
    if (this != &other)
        assign(other.data(), other.length());
    return *this;
}

string& string::assign(const string& other, uint32_t pos, uint32_t n)
{
    uint32_t rest = other.length() - pos;
    return assign(other.data() + pos, n < rest ? n : rest);
}

string& string::assign(const char* s, uint32_t n)
{
    // Returning through clear keeps setLength away from the shared block. For n above 0, reserve
    // below always leaves an owned block.
    if (n == 0) {
        clear();
        return *this;
    }
    // Handled before reserve, which could move the block and leave s dangling. memmove is needed
    // because source and target may overlap.
    if (s >= data() && s < data() + length()) {
        // Taking a part of itself: the bytes are already in the block.
        memmove(block + 4, s, n);
        setLength(n);
        return *this;
    }
    reserve(n);
    memcpy(block + 4, s, n);
    setLength(n);
    return *this;
}

string& string::assign(const char* s) { return assign(s, static_cast<uint32_t>(strlen(s))); }

string& string::append(uint32_t n, char c)
{
    if (n == 0)
        return *this;
    // The length is read before reserve and stays valid after it, because growing keeps the text
    // and its length.
    uint32_t len = length();
    reserve(grown(len, n));
    memset(block + 4 + len, c, n);
    setLength(len + n);
    return *this;
}

string& string::append(const string& other, uint32_t pos, uint32_t n)
{
    uint32_t rest = other.length() - pos;
    return append(other.data() + pos, n < rest ? n : rest);
}

// Past the room its length promises (see append): the heap's own size of
// the block first, then the growth step of reserveFromHeap, the new
// characters copied once into the new block before the old one goes (so a
// part of itself needs no care). One call does what a reserve and a copy
// did, and asks whether the string is shared once.
string& string::appendGrowing(const char* s, uint32_t n)
{
    if (n == 0)
        return *this;
    const uint32_t len = length();
    const uint32_t total = grown(len, n);
    const bool owned = !shared();
    // This is the test capacity() makes, without asking again whether the block is shared. memmove
    // allows s to lie in the same block.
    if (owned && heapBlockSize(block) - 9 >= total) {
        memmove(block + 4 + len, s, n);
        setLength(total);
        return *this;
    }
    // The same size rule as in reserveFromHeap: a total of 100 gives 116 rounded down to 112
    // bytes, with room for 103 characters.
    const size_t bytes = (static_cast<size_t>(total < 15 ? 15 : total) + 16) & ~static_cast<size_t>(7);
    if (owned && bytes > smallBlock) {
        // Appending a part of itself: keep its offset across the move.
        const bool inside = s >= data() && s < data() + len;
        // realloc may free the old block, after which s would dangle. The offset finds the same
        // characters in the new one.
        const size_t offset = inside ? static_cast<size_t>(s - data()) : 0;
        char* b = static_cast<char*>(realloc(block, bytes));
        if (!b)
            fatalStopReport("string::reserve out of memory");
        block = b;
        memmove(block + 4 + len, inside ? block + 4 + offset : s, n);
        setLength(total);
        return *this;
    }
    // The old block stays alive until both copies are done, so s may point into it. From the
    // shared block len is 0 and nothing is copied before the new characters.
    char* b = static_cast<char*>(malloc(bytes));
    if (!b)
        fatalStopReport("string::reserve out of memory");
    memcpy(b + 4, block + 4, len);
    copyText(b + 4 + len, s, n);
    *reinterpret_cast<uint32_t*>(b) = total;
    b[4 + total] = '\0';
    if (owned)
        free(block);
    block = b;
    return *this;
}

string& string::insert(uint32_t pos, uint32_t n, char c)
{
    if (n == 0)
        return *this;
    uint32_t len = length();
    // Room comes first because reserve may move the block, so the insertion address is computed
    // only afterwards.
    reserve(grown(len, n));
    char* at = block + 4 + pos;
    memmove(at + n, at, len - pos);
    memset(at, c, n);
    setLength(len + n);
    return *this;
}

string& string::insert(uint32_t pos, const string& other, uint32_t pos2, uint32_t n)
{
    uint32_t rest = other.length() - pos2;
    return insert(pos, other.data() + pos2, n < rest ? n : rest);
}

string& string::insert(uint32_t pos, const char* s, uint32_t n)
{
    if (n == 0)
        return *this;
    uint32_t len = length();
    // Both a moved block and the shifted tail would spoil a source inside this string, so it is
    // copied first. The nested call sees a source outside the block and does not recurse again.
    if (s >= data() && s < data() + len) {
        string copy(s, n);
        return insert(pos, copy.data(), n);
    }
    reserve(grown(len, n));
    char* at = block + 4 + pos;
    memmove(at + n, at, len - pos);
    memcpy(at, s, n);
    setLength(len + n);
    return *this;
}

string::iterator string::insertAt(iterator it, uint32_t n, char c)
{
    // The insertion may move the block and invalidate the iterator, so the place is kept as an
    // index and turned back into an iterator afterwards.
    uint32_t pos = static_cast<uint32_t>(it - begin());
    insert(pos, n, c);
    return begin() + pos;
}

string::iterator string::insert(iterator it, const char* from, const char* to)
{
    uint32_t pos = static_cast<uint32_t>(it - begin());
    insert(pos, from, static_cast<uint32_t>(to - from));
    return begin() + pos;
}

string::iterator string::insert(iterator it, const string& other) { return insert(it, other.data(), other.length()); }

string::iterator string::insert(iterator it, const string& other, uint32_t pos2, uint32_t n)
{
    uint32_t pos = static_cast<uint32_t>(it - begin());
    insert(pos, other, pos2, n);
    return begin() + pos;
}

string::iterator string::insert(iterator it, const char* s, uint32_t n)
{
    uint32_t pos = static_cast<uint32_t>(it - begin());
    insert(pos, s, n);
    return begin() + pos;
}

string::iterator string::insert(iterator it, const char* s) { return insert(it, s, static_cast<uint32_t>(strlen(s))); }

string::iterator string::erase(iterator it) { return erase(it, it + 1); }

string::iterator string::erase(iterator from, iterator to)
{
    uint32_t pos = static_cast<uint32_t>(from - begin());
    erase(pos, static_cast<uint32_t>(to - from));
    return begin() + pos;
}

string& string::erase(uint32_t pos, uint32_t n)
{
    uint32_t len = length();
    // pos must not exceed the length. A larger n, such as the default npos, is cut to the rest and
    // erases to the end.
    uint32_t rest = len - pos;
    if (n > rest)
        n = rest;
    // This also keeps an empty string on the shared block from being written below.
    if (n == 0)
        return *this;
    // Erasing 2 at position 1 of "abcdef" moves the 4 bytes "def" and NUL down to index 1, giving
    // "adef" with length 4.
    char* at = block + 4 + pos;
    // The tail moves down together with its NUL.
    memmove(at, at + n, rest - n + 1);
    *reinterpret_cast<uint32_t*>(block) = len - n;
    return *this;
}

// Overwrites the part common to both lengths, then inserts what is left of the source or erases
// what is left of the range. Putting "wxyz" over 2 characters at position 1 writes "wx" there and
// inserts "yz" at 3.
string& string::replaceText(uint32_t pos, uint32_t n, const char* s, uint32_t count)
{
    uint32_t rest = length() - pos;
    if (n > rest)
        n = rest;
    // A source inside this string would change while the range is overwritten, so the work
    // restarts with a private copy.
    if (s >= data() && s < data() + length()) {
        string copy(s, count);
        return replaceText(pos, n, copy.data(), count);
    }
    if (count > n) {
        memcpy(block + 4 + pos, s, n);
        return insert(pos + n, s + n, count - n);
    }
    if (count)
        memcpy(block + 4 + pos, s, count);
    return erase(pos + count, n - count);
}

// Works like replaceText, but the fill is passed by value, so no overlap has to be considered.
string& string::replaceFill(uint32_t pos, uint32_t n, uint32_t count, char c)
{
    uint32_t rest = length() - pos;
    if (n > rest)
        n = rest;
    if (count > n) {
        memset(block + 4 + pos, c, n);
        return insert(pos + n, count - n, c);
    }
    if (count)
        memset(block + 4 + pos, c, count);
    return erase(pos + count, n - count);
}

string& string::replace(uint32_t pos, uint32_t n, uint32_t count, char c) { return replaceFill(pos, n, count, c); }

string& string::replace(uint32_t pos, uint32_t n, const char* from, const char* to)
{
    return replaceText(pos, n, from, static_cast<uint32_t>(to - from));
}

string& string::replace(uint32_t pos, uint32_t n, const string& other)
{
    return replaceText(pos, n, other.data(), other.length());
}

// other may be this string, since replaceText recognises a source within its own text.
string& string::replace(uint32_t pos, uint32_t n, const string& other, uint32_t pos2, uint32_t n2)
{
    uint32_t rest = other.length() - pos2;
    return replaceText(pos, n, other.data() + pos2, n2 < rest ? n2 : rest);
}

string& string::replace(uint32_t pos, uint32_t n, const char* s, uint32_t count)
{
    return replaceText(pos, n, s, count);
}

string& string::replace(uint32_t pos, uint32_t n, const char* s)
{
    return replaceText(pos, n, s, static_cast<uint32_t>(strlen(s)));
}

string& string::replace(iterator from, iterator to, uint32_t count, char c)
{
    // The iterators become an index and a count before the edit, which may move the block they
    // point into.
    return replaceFill(static_cast<uint32_t>(from - begin()), static_cast<uint32_t>(to - from), count, c);
}

string& string::replace(iterator from, iterator to, const char* first, const char* last)
{
    return replaceText(static_cast<uint32_t>(from - begin()), static_cast<uint32_t>(to - from), first,
                       static_cast<uint32_t>(last - first));
}

string& string::replace(iterator from, iterator to, const string& other)
{
    return replace(static_cast<uint32_t>(from - begin()), static_cast<uint32_t>(to - from), other);
}

string& string::replace(iterator from, iterator to, const string& other, uint32_t pos2, uint32_t n2)
{
    return replace(static_cast<uint32_t>(from - begin()), static_cast<uint32_t>(to - from), other, pos2, n2);
}

string& string::replace(iterator from, iterator to, const char* s, uint32_t count)
{
    return replaceText(static_cast<uint32_t>(from - begin()), static_cast<uint32_t>(to - from), s, count);
}

string& string::replace(iterator from, iterator to, const char* s)
{
    return replace(from, to, s, static_cast<uint32_t>(strlen(s)));
}

string& string::replaceAll(textref pattern, textref replacement)
{
    uint32_t p = pattern.length();
    // An empty pattern would match at every position, so it changes nothing.
    if (p == 0)
        return *this;
    // The pattern or replacement may view this string's own bytes.
    string pat(pattern.data(), p);
    string rep(replacement.data(), replacement.length());
    int64_t i = 0;
    // The length is read afresh because each replacement may change it. Signed 64-bit arithmetic
    // makes the limit negative when the pattern is longer than the text, so the loop does not run.
    while (i <= static_cast<int64_t>(length()) - p) {
        uint32_t at = static_cast<uint32_t>(i);
        if (memcmp(data() + at, pat.data(), p) == 0) {
            replaceText(at, p, rep.data(), rep.length());
            // Stepping over the replacement keeps it from being matched again. Replacing "aa" by
            // "b" in "aaa" gives "ba" and continues at 1, where too little text is left.
            i += rep.length();
        } else {
            ++i;
        }
    }
    return *this;
}

// Answers the number of characters copied, cut to what follows pos. No NUL is added to the buffer.
uint32_t string::copy(char* buffer, uint32_t n, uint32_t pos) const
{
    uint32_t rest = length() - pos;
    if (n > rest)
        n = rest;
    if (n)
        memcpy(buffer, data() + pos, n);
    return n;
}

vector<string> string::split(char separator) const
{
    vector<string> fields;
    uint32_t len = length();
    uint32_t start = 0;
    while (start < len) {
        uint32_t p = find(separator, start);
        if (p == npos)
            break;
        fields.add(string(data() + start, p - start));
        start = p + 1;
    }
    // The last field is added even when empty: "a,b," split at commas gives "a", "b" and "", and
    // an empty string gives one empty field.
    fields.add(string(data() + start, len - start));
    return fields;
}

uint32_t string::find(char c, uint32_t pos) const
{
    uint32_t len = length();
    if (pos >= len)
        return npos;
    const void* hit = memchr(data() + pos, c, len - pos);
    return hit ? static_cast<uint32_t>(static_cast<const char*>(hit) - data()) : npos;
}

uint32_t string::find(const char* s, uint32_t pos, uint32_t n) const
{
    uint32_t len = length();
    if (pos > len)
        return npos;
    // An empty pattern is found at pos itself, up to and including the end of the text.
    if (n == 0)
        return pos;
    if (n > len - pos)
        return npos;
    const char* text = data();
    // The last place where the whole pattern still fits. The check above makes it at least pos, so
    // the difference does not wrap.
    uint32_t lastStart = len - n;
    uint32_t at = pos;
    while (at <= lastStart) {
        // memchr jumps to the next possible start, and memcmp then tests the whole pattern. With
        // length 10, a pattern of 3 and at = 5, it scans only the starts 5, 6 and 7.
        const void* hit = memchr(text + at, s[0], lastStart - at + 1);
        if (!hit)
            return npos;
        at = static_cast<uint32_t>(static_cast<const char*>(hit) - text);
        if (memcmp(text + at, s, n) == 0)
            return at;
        ++at;
    }
    return npos;
}

uint32_t string::rfind(char c, uint32_t pos) const
{
    uint32_t len = length();
    if (len == 0)
        return npos;
    // pos is the highest index tried, cut to the last character. The empty case has returned
    // already, so len - 1 does not wrap.
    uint32_t i = pos < len - 1 ? pos : len - 1;
    for (;;) {
        if (data()[i] == c)
            return i;
        // Tested before the decrement, because an unsigned index would wrap below 0 instead of
        // ending the loop.
        if (i == 0)
            return npos;
        --i;
    }
}

uint32_t string::rfind(const char* s, uint32_t pos, uint32_t n) const
{
    uint32_t len = length();
    if (n > len)
        return npos;
    // The start is cut so that n characters remain to compare. An empty pattern therefore matches
    // at once, at pos or at the length, whichever is smaller.
    uint32_t i = pos < len - n ? pos : len - n;
    for (;;) {
        if (memcmp(data() + i, s, n) == 0)
            return i;
        if (i == 0)
            return npos;
        --i;
    }
}

uint32_t string::find_first_of(const char* set, uint32_t pos, uint32_t n) const
{
    uint32_t len = length();
    if (n == 0)
        return npos;
    for (uint32_t i = pos; i < len; ++i)
        if (inSet(data()[i], set, n))
            return i;
    return npos;
}

uint32_t string::find_last_of(const char* set, uint32_t pos, uint32_t n) const
{
    uint32_t len = length();
    if (len == 0 || n == 0)
        return npos;
    // The index starts one above the first place tried, because the condition decrements it before
    // the body runs. Position 0 is thus still tested. Cutting pos first keeps npos + 1 from
    // wrapping.
    for (uint32_t i = (pos < len - 1 ? pos : len - 1) + 1; i-- > 0;)
        if (inSet(data()[i], set, n))
            return i;
    return npos;
}

// With an empty set no character is a member, so the answer is pos itself if it lies within the
// text.
uint32_t string::find_first_not_of(const char* set, uint32_t pos, uint32_t n) const
{
    uint32_t len = length();
    for (uint32_t i = pos; i < len; ++i)
        if (!inSet(data()[i], set, n))
            return i;
    return npos;
}

uint32_t string::find_first_not_of(char c, uint32_t pos) const
{
    uint32_t len = length();
    for (uint32_t i = pos; i < len; ++i)
        if (data()[i] != c)
            return i;
    return npos;
}

uint32_t string::find_last_not_of(const char* set, uint32_t pos, uint32_t n) const
{
    uint32_t len = length();
    if (len == 0)
        return npos;
    // The same downward loop as in find_last_of. An empty set accepts the first character tried,
    // so no early return for n = 0 is made.
    for (uint32_t i = (pos < len - 1 ? pos : len - 1) + 1; i-- > 0;)
        if (!inSet(data()[i], set, n))
            return i;
    return npos;
}

uint32_t string::find_last_not_of(char c, uint32_t pos) const
{
    uint32_t len = length();
    if (len == 0)
        return npos;
    for (uint32_t i = (pos < len - 1 ? pos : len - 1) + 1; i-- > 0;)
        if (data()[i] != c)
            return i;
    return npos;
}

int string::compare(uint32_t pos, uint32_t n, textref other) const
{
    uint32_t rest = length() - pos;
    // Only the cut range is compared, through a view without copying: on "abcdef", positions 0 to
    // 2 against "abc" give 0.
    return compareText(textref(data() + pos, n < rest ? n : rest), other);
}

string operator+(const string& a, const string& b)
{
    string r;
    // Reserving the sum lets both appends write into one block. The first finds length 0 and goes
    // through appendGrowing, which sees the room already there.
    r.reserve(a.length() + b.length());
    r.append(a).append(b);
    return r;
}

string operator+(const string& a, const char* b)
{
    uint32_t n = static_cast<uint32_t>(strlen(b));
    string r;
    r.reserve(a.length() + n);
    r.append(a).append(b, n);
    return r;
}

string operator+(const char* a, const string& b)
{
    uint32_t n = static_cast<uint32_t>(strlen(a));
    string r;
    r.reserve(n + b.length());
    r.append(a, n).append(b);
    return r;
}

string operator+(const string& a, char b)
{
    string r;
    r.reserve(a.length() + 1);
    r.append(a).append(1, b);
    return r;
}

string operator+(string&& a, const string& b)
{
    // Extends the left operand's own block, so a chain of additions reuses it instead of copying
    // the text each time. The result takes that block over, leaving a empty.
    a.append(b);
    return static_cast<string&&>(a);
}

string operator+(string&& a, const char* b)
{
    a.append(b);
    return static_cast<string&&>(a);
}

string operator+(string&& a, char b)
{
    a.append(1, b);
    return static_cast<string&&>(a);
}

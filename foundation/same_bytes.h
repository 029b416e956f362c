#pragma once
// Equality of two byte runs of one known length, without a call to the C
// library: names and keys are mostly a few bytes, where the call and its
// setup cost more than the compare. Two overlapping loads of a fixed size
// take any length between that size and twice it; no load reaches past
// either run's end.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace same_bytes_detail {

template <typename Word> inline Word load(const char* at)
{
    Word w;
    memcpy(&w, at, sizeof w);
    return w;
}

// The first and the last sizeof(Word) bytes: together they cover any
// length from sizeof(Word) to twice it.
template <typename Word> inline bool sameEnds(const char* a, const char* b, size_t length)
{
    const size_t last = length - sizeof(Word);
    return ((load<Word>(a) ^ load<Word>(b)) | (load<Word>(a + last) ^ load<Word>(b + last))) == 0;
}

} // namespace same_bytes_detail

// Whether the first length bytes of a and b are equal (length at run time).
inline bool sameBytes(const char* a, const char* b, size_t length)
{
    using namespace same_bytes_detail;
    if (length >= 8) {
        if (length > 16)
            return memcmp(a, b, length) == 0;
        return sameEnds<uint64_t>(a, b, length);
    }
    if (length >= 4)
        return sameEnds<uint32_t>(a, b, length);
    if (length >= 2)
        return sameEnds<uint16_t>(a, b, length);
    return length == 0 || a[0] == b[0];
}

// The same with the length known when compiling: one or two loads a side for
// up to 16 bytes, and b (a literal) folds into the instructions.
template <size_t Length> inline bool sameBytes(const char* a, const char* b)
{
    using namespace same_bytes_detail;
    if constexpr (Length == 0)
        return true;
    else if constexpr (Length == 1)
        return a[0] == b[0];
    else if constexpr (Length < 4)
        return sameEnds<uint16_t>(a, b, Length);
    else if constexpr (Length < 8)
        return sameEnds<uint32_t>(a, b, Length);
    else if constexpr (Length <= 16)
        return sameEnds<uint64_t>(a, b, Length);
    else
        return sameEnds<uint64_t>(a, b, 16) && sameBytes<Length - 16>(a + 16, b + 16);
}

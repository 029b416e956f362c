// Equality of byte runs of one length, at run time and at compile time.
#include "foundation/same_bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string.h>

namespace {

// Every length up to 40 against every single differing byte: each load of
// the overlapping pairs is seen to cover its bytes, and none reads past
// the run (the sanitizer's tree sees any such read on the heap copies).
TEST(SameBytes, EveryByteOfEveryLengthCounts)
{
    for (size_t length = 0; length <= 40; ++length) {
        const std::string base = std::string("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFG").substr(0, length);
        std::unique_ptr<char[]> a(new char[length ? length : 1]);
        std::unique_ptr<char[]> b(new char[length ? length : 1]);
        memcpy(a.get(), base.data(), length);
        memcpy(b.get(), base.data(), length);
        EXPECT_TRUE(sameBytes(a.get(), b.get(), length)) << length;
        for (size_t i = 0; i < length; ++i) {
            b[i] ^= 0x20;
            EXPECT_FALSE(sameBytes(a.get(), b.get(), length)) << length << " at " << i;
            b[i] ^= 0x20;
        }
    }
}

template <size_t N> void expectFixed(const char (&literal)[N])
{
    const size_t length = N - 1;
    std::unique_ptr<char[]> copy(new char[length ? length : 1]);
    memcpy(copy.get(), literal, length);
    EXPECT_TRUE(sameBytes<N - 1>(copy.get(), literal)) << literal;
    for (size_t i = 0; i < length; ++i) {
        copy[i] ^= 1;
        EXPECT_FALSE(sameBytes<N - 1>(copy.get(), literal)) << literal << " at " << i;
        copy[i] ^= 1;
    }
}

TEST(SameBytes, FixedLengthsAroundEachLoadSize)
{
    expectFixed("");
    expectFixed("a");
    expectFixed("ab");
    expectFixed("abc");
    expectFixed("abcd");
    expectFixed("abcde");
    expectFixed("abcdefg");
    expectFixed("abcdefgh");
    expectFixed("abcdefghi");
    expectFixed("abcdefghijklmno");
    expectFixed("abcdefghijklmnop");
    expectFixed("abcdefghijklmnopq");
    expectFixed("abcdefghijklmnopqrstuvwxyz012345");
    expectFixed("abcdefghijklmnopqrstuvwxyz0123456789");
}

} // namespace

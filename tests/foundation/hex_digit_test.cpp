// A hexadecimal digit's value, every byte against the C library's reading
// of it as a one-character number in base 16.
#include <stdlib.h>

#include <gtest/gtest.h>

#include "foundation/hex_digit.h"

namespace {

TEST(HexDigit, EveryByteAsTheLibraryReadsItAlone)
{
    for (int b = 0; b < 256; ++b) {
        const char text[2] = {static_cast<char>(b), '\0'};
        char* end = nullptr;
        const long read = strtol(text, &end, 16);
        const int expected = end == text + 1 ? static_cast<int>(read) : -1;
        EXPECT_EQ(expected, hexDigit(text[0])) << "byte " << b;
    }
}

} // namespace

/*
 * Number readers are run over counted texts and number writers over edge values, each against a
 * fixed result or the C library's own printing. The strto-style readers clamp and report where
 * they stopped; the unit, big unit, scaled and whole-number readers instead return whether the
 * text as a whole was acceptable. The writers append to a string that the caller owns, so several
 * calls can build one text.
 */
#include "views/number_format.h"
#include "views/convertor_texts.h"
#include "views/number_reader.h"

#include "tests/views/convertor_support.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

namespace {

// The 32-bit runtime's reading rules, the same in every build.
TEST(NumberReader, RuntimeRulesOverCountedText)
{
    // One text with its unsigned and signed readings. They part where the sign or the clamp
    // matters: "-2147483649" negates in 32 bits to 2147483647 unsigned, but clamps to INT32_MIN
    // signed. Base 0 takes the base from the prefix, so "017" is octal 15.
    struct Case {
        const char* text;
        uint32_t base;
        uint32_t ul;
        int32_t l;
        // How many characters were consumed, blanks and sign included. It is 0 when no digit was
        // found, even after a sign, as in "- 7".
        uint32_t end;
    } cases[] = {
        {"", 10, 0, 0, 0},
        {"  42x", 10, 42, 42, 4},
        {"-1", 10, 0xFFFFFFFFu, -1, 2},
        {"4294967295", 10, 0xFFFFFFFFu, 2147483647, 10},
        {"4294967296", 10, 0xFFFFFFFFu, 2147483647, 10}, // clamps in 32 bits
        {"99999999999999999999", 10, 0xFFFFFFFFu, 2147483647, 20},
        {"-2147483649", 10, 2147483647u, INT32_MIN, 11}, // 32-bit negation, clamped signed
        {"-4294967296", 10, 0xFFFFFFFFu, INT32_MIN, 11},
        {"0x1F", 16, 31, 31, 4},
        {"0x", 16, 0, 0, 0}, // no digit after the prefix
        {"0x1f", 0, 31, 31, 4},
        {"017", 0, 15, 15, 3},
        {"+7", 10, 7, 7, 2},
        {"- 7", 10, 0, 0, 0},
        {"\t\n\v\f\r9", 10, 9, 9, 6},
        {"1z", 36, 71, 71, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects 99, so a reader that fails to set the end is noticed.
        uint32_t end = 99;
        uint32_t length = static_cast<uint32_t>(strlen(c.text));
        EXPECT_EQ(c.ul, readStrtoul(c.text, length, c.base, &end));
        EXPECT_EQ(c.end, end);
        EXPECT_EQ(c.l, readStrtol(c.text, length, c.base, &end));
        EXPECT_EQ(c.end, end);
    }
}

TEST(NumberReader, SixtyFourBitsClampAndNegate)
{
    uint32_t end = 0;
    // One above the largest 64-bit value clamps, while "-1" on the next line reaches the same
    // result by negating 1. The lengths are counted by hand and must change with the texts.
    EXPECT_EQ(UINT64_MAX, readStrtoull("18446744073709551616", 20, 10, &end));
    EXPECT_EQ(UINT64_MAX, readStrtoull("-1", 2, 10, &end));
    EXPECT_EQ(INT64_MAX, readStrtoll("9223372036854775808", 19, 10, &end));
    EXPECT_EQ(INT64_MIN, readStrtoll("-9223372036854775809", 20, 10, &end));
}

TEST(NumberReader, StopsAtTheLengthNotAtANul)
{
    // The array has no terminator after the '3', so the length passed is the only limit a reader
    // has.
    const char text[] = {'1', '2', '\0', '3'};
    uint32_t end = 0;
    EXPECT_EQ(12u, readStrtoul(text, 4, 10, &end));
    EXPECT_EQ(2u, end) << "the NUL is a character that ends the number, not the text";
    EXPECT_EQ(1u, readStrtoul(text, 1, 10, &end)) << "nothing past the length is read";
    uint64_t v = 0;
    // The number ends after 2 of the 4 characters, and a whole-text read refuses anything left
    // over.
    EXPECT_FALSE(readWholeU64(string(text, 4), 10, &v));
}

TEST(NumberReader, UnitBigUnitAndScaledDecimal)
{
    // Units are powers of 1000 in either case, and the product must fit 32 bits: "4294967k" is
    // 4294967000 and fits, "4294968k" does not. An empty text reads as 0.
    struct UnitCase {
        const char* text;
        bool reads;
        uint32_t value;
    } units[] = {
        {"", true, 0},
        {"5", true, 5},
        {"5k", true, 5000},
        {"5K", true, 5000},
        {"4294967k", true, 4294967000u},
        {"4294968k", false, 0},
        {"4294M", true, 4294000000u},
        {"4295m", false, 0},
        {"5x", false, 0},
        {"5kk", false, 0},
        {"4294967296", false, 0},
        {"-1", false, 0},
    };
    for (const UnitCase& c : units) {
        SCOPED_TRACE(c.text);
        uint32_t v = 0;
        ASSERT_EQ(c.reads, readUnitText(c.text, static_cast<uint32_t>(strlen(c.text)), &v));
        // The value is compared only for texts that read; for a refused one the table's 0 is a
        // filler.
        if (c.reads) {
            EXPECT_EQ(c.value, v);
        }
    }
    // Unlike the 32-bit unit reader, this one refuses an empty text, and a unit without digits as
    // well.
    struct BigCase {
        const char* text;
        bool reads;
        uint64_t value;
    } bigs[] = {
        {"", false, 0},
        {"7g", true, 7000000000ull},
        {"7G", true, 7000000000ull},
        {"12", true, 12},
        {"1x", false, 0},
        {"k", false, 0},
        {"18446744073709551615", true, UINT64_MAX},
        {"18446744073709551616", false, 0}, // too long for 64 bits: refused, not wrapped
    };
    for (const BigCase& c : bigs) {
        SCOPED_TRACE(c.text);
        uint64_t v = 0;
        ASSERT_EQ(c.reads, readBigUnitText(c.text, static_cast<uint32_t>(strlen(c.text)), &v));
        if (c.reads) {
            EXPECT_EQ(c.value, v);
        }
    }
    // The value counts in 1/scale steps, so "1.5" at 100 is 150. Digits finer than the scale are
    // cut, not rounded ("1.257" gives 125), and a scale of 1 refuses "1.5".
    struct ScaledCase {
        const char* text;
        uint32_t scale;
        bool reads;
        int32_t value;
    } scaled[] = {
        {"1.5", 100, true, 150}, {"1.25", 100, true, 125}, {"1.257", 100, true, 125},  {"-0.5", 100, true, -50},
        {"1.", 100, true, 100},  {"", 100, true, 0},       {"1.x", 100, false, 0},     {"1.5", 1, false, 0},
        {"7", 0, true, 7},       {"1,5", 100, false, 0},   {"-1.25", 100, true, -125},
    };
    for (const ScaledCase& c : scaled) {
        SCOPED_TRACE(c.text);
        int32_t v = 0;
        ASSERT_EQ(c.reads, readScaledDecimal(c.text, static_cast<uint32_t>(strlen(c.text)), c.scale, &v));
        if (c.reads) {
            EXPECT_EQ(c.value, v);
        }
    }
}

TEST(NumberFormat, OneDecimalRoundsTheExactHalfUp)
{
    // Exact halves in the second decimal place: 0.25 and 0.75 of a unit.
    struct Half {
        uint64_t value;
        // The number shown is value divided by 2 to the power of shift: 5 with shift 2 is 1.25.
        uint32_t shift;
        const char* text;
    } halves[] = {
        {4 + 1, 2, "1.3"},  // 1.25 -> 1.3 (msvcrt rounds the half up)
        {12 + 3, 2, "3.8"}, // 3.75 -> 3.8
        {1024 * 4 + 256, 10, "4.3"},
        {(uint64_t(1) << 30) * 9 + (uint64_t(1) << 28), 30, "9.3"},
    };
    for (const Half& h : halves) {
        string s;
        appendOneDecimal(s, h.value, h.shift);
        EXPECT_EQ(h.text, str(s)) << h.value;
    }
    // Values beside the rounding edge: 1075/1024 is about 1.0498 and gives "1.0", 1076/1024 is
    // about 1.0508 and gives "1.1". The last two round up into the whole part, the final one from
    // the largest 64-bit value, where adding before dividing could overflow.
    struct Plain {
        uint64_t value;
        uint32_t shift;
        const char* text;
    } plain[] = {{5000, 10, "4.9"},
                 {5000000, 20, "4.8"},
                 {1075, 10, "1.0"},
                 {1076, 10, "1.1"},
                 {1023 * 1024 + 1000, 10, "1024.0"},
                 {UINT64_MAX, 30, "17179869184.0"}};
    for (const Plain& p : plain) {
        string s;
        appendOneDecimal(s, p.value, p.shift);
        EXPECT_EQ(p.text, str(s)) << p.value;
    }
}

// A fresh decimal text, made from the digits at once, and one appended to
// a text, against the C library's "%llu" at every digit count's edges.
TEST(NumberFormat, DecimalTextsAgreeWithPrintf)
{
    const uint64_t values[] = {
        0,         9, 10, 99, 100, 65535, 999999999, 1000000000, 4294967295u, 4294967296ull, 9999999999999999999ull,
        UINT64_MAX};
    for (uint64_t v : values) {
        char expected[32];
        snprintf(expected, sizeof expected, "%llu", static_cast<unsigned long long>(v));
        EXPECT_EQ(expected, str(decimalText(v))) << v;
        // The leading "x" shows that appending keeps what the string already held.
        string appended("x");
        appendDecimal(appended, v);
        EXPECT_EQ(std::string("x") + expected, str(appended)) << v;
        // number2string takes 32 bits, so larger values would be cut by the cast and are left out.
        if (v <= 0xFFFFFFFFu) {
            EXPECT_EQ(expected, str(number2string(static_cast<uint32_t>(v), 10))) << v;
        }
    }
}

TEST(NumberFormat, PaddingAndBases)
{
    string s;
    // The third argument is a least width filled with zeros: 7 becomes "007", while 1234 is longer
    // and is not shortened.
    appendDecimal(s, 7, 3);
    s += ' ';
    appendDecimal(s, 1234, 3);
    s += ' ';
    appendHex(s, 0xDEADbeefu);
    s += ' ';
    // INT64_MIN has no positive counterpart in 64 signed bits, so it tests how the sign is split
    // off.
    appendSigned(s, INT64_MIN);
    EXPECT_EQ("007 1234 deadbeef -9223372036854775808", str(s));
    EXPECT_EQ(0u, fractionDigits(1));
    EXPECT_EQ(2u, fractionDigits(100));
    // Counts the whole powers of ten in the scale: 999 has not reached 1000, so it gives 2 like
    // 100.
    EXPECT_EQ(2u, fractionDigits(999));
}

} // namespace

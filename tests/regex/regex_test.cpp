/*
 * Tests compile and match in three ways: tables of patterns with known results or errors, targeted
 * checks of limits, byte values and character classes, and a random comparison with
 * referenceMatch. Most tests go through Compiled, which compiles in its constructor and keeps the
 * result, error text and position for the assertions. The tests that pass null pointers call the
 * two functions directly.
 */
#include "foundation/regex.h"
#include "tests/regex/regex_reference.h"

#include <ctype.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

struct Compiled {
    Regex regex;
    int result;
    const char* error = nullptr;
    // Starts at a value that no pattern here could yield as an offset, so a failing compile that
    // leaves the position unset shows up in the comparison.
    uint32_t position = 0xFFFFFFFF;

    explicit Compiled(const std::string& pattern)
    {
        // The pattern goes in as a begin and end pointer, not as a terminated string, so a NUL
        // byte inside it is part of the pattern.
        result = compile(&regex, pattern.data(), pattern.data() + pattern.size(), &error, &position);
    }
    bool matches(const std::string& text) const { return match(&regex, text.data(), text.data() + text.size()); }
};

struct MatchCase {
    const char* pattern;
    const char* text;
    bool expected;
};

// Several rows fix less common readings. A quantifier with nothing to repeat is literal, so "a**"
// matches "a*" but not "aa". A ']' placed first in a bracket, or right after its '^', is a member,
// and so is a '-' placed last. '.' accepts a newline, and an anchor in mid-pattern, as in "a^b",
// is still an anchor and cannot match there.
const MatchCase MATCH_CASES[] = {
    {"", "", true},
    {"", "anything", true},
    {"a", "xay", true},
    {"a", "xyz", false},
    {"a", "", false},
    {"^a", "ab", true},
    {"^a", "ba", false},
    {"a$", "ba", true},
    {"a$", "ab", false},
    {"^a$", "a", true},
    {"^a$", "aa", false},
    {"^a$", "", false},
    {"^a$", "ba", false},
    {"ab|cd", "xcdx", true},
    {"ab|cd", "xabx", true},
    {"ab|cd", "xacx", false},
    {"a(b|c)d", "acd", true},
    {"a(b|c)d", "abd", true},
    {"a(b|c)d", "ad", false},
    {"a(b|c)d", "aed", false},
    {"a*", "", true},
    {"a+", "", false},
    {"a+", "baaa", true},
    {"^a+$", "aaaa", true},
    {"^a+$", "aaba", false},
    {"ab?c", "ac", true},
    {"ab?c", "abc", true},
    {"ab?c", "abbc", false},
    {"^ab*c$", "abbbbc", true},
    {"^ab*c$", "ac", true},
    {"a**", "a*", true},
    {"a**", "aa", false},
    {"[^a]", "b", true},
    {"[^a]", "a", false},
    {"[^a]", "aaab", true},
    {"[]a]", "]", true},
    {"[]a]", "a", true},
    {"[]a]", "b", false},
    {"[^]a]", "]", false},
    {"[a-c]", "b", true},
    {"[a-c]", "d", false},
    {"[a-]", "-", true},
    {"[[:digit:]]", "7", true},
    {"[[:digit:]]", "x", false},
    {"^[[:alpha:][:digit:]_]+$", "if_0", true},
    {"^[[:alpha:][:digit:]_]+$", "if-0", false},
    {"[[a]", "[", true},
    {".", "", false},
    {".", "\n", true},
    {"^.$", "\xff", true},
    {"a\\.b", "a.b", true},
    {"a\\.b", "axb", false},
    {"\\(", "(", true},
    {"*a", "*a", true},
    {"*a", "a", false},
    {"{}", "x{}", true},
    {"]", "]", true},
    {"^(ether|wlan)[0-9]+$", "wlan12", true},
    {"^(ether|wlan)[0-9]+$", "bridge1", false},
    {"^(ether|wlan)[0-9]+$", "ether", false},
    {"(ab)+$", "xababab", true},
    {"^(ab)+$", "aba", false},
    {"^(a|b)*c", "ababbc", true},
    {"^(a|)c", "c", true},
    {"^(|a)c", "ac", true},
    {"()", "", true},
    {"x(a|b|c)?y", "xy", true},
    {"x(a|b|c)?y", "xcy", true},
    {"x(a|b|c)?y", "xccy", false},
    {"((a|b)c|d)e", "bce", true},
    {"((a|b)c|d)e", "de", true},
    {"((a|b)c|d)e", "ce", false},
    {"^(a|b)+$", "abba", true},
    {"^(a|b)*c", "babac", true},
    {"^(a*|b)$", "ab", false},
    {"^(a*|b)$", "aaa", true},
    {"^(a*|b)$", "b", true},
    {"^(a*|b)+$", "aabab", true},
    {"^(|a)c", "c", true},
    {"^(ab|cd)*$", "abcdab", true},
    {"^(ab|cd)*$", "abd", false},
    {"^^a", "a", true},
    {"a$$", "a", true},
    {"a^b", "ab", false},
    {"^$", "", true},
    {"^$", "a", false},
};

TEST(Regex, MatchTable)
{
    for (const MatchCase& c : MATCH_CASES) {
        Compiled r(c.pattern);
        // A pattern that does not compile ends the whole table here, since matching with it would
        // tell nothing; a wrong match result below lets the remaining rows run.
        ASSERT_EQ(0, r.result) << "pattern " << c.pattern << ": " << (r.error ? r.error : "");
        EXPECT_EQ(c.expected, r.matches(c.text)) << "pattern '" << c.pattern << "' text '" << c.text << "'";
    }
}

TEST(Regex, NullAndEmptyPatternsMatchEverything)
{
    Regex regex;
    EXPECT_EQ(0, compile(&regex, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(match(&regex, "", ""));
    const char text[] = "xyz";
    EXPECT_TRUE(match(&regex, text, text + 3));
    // A null regex counts as one that matches everything, the same as the empty pattern.
    EXPECT_TRUE(match(nullptr, text, text + 3));
}

TEST(Regex, BytesAreUnsignedAndNulIsOrdinary)
{
    // Where char is signed these bytes are negative, so the range and the text byte have to be
    // handled as unsigned for 0x90 to fall inside it and 'a' outside.
    Compiled high("[\x80-\xff]");
    ASSERT_EQ(0, high.result);
    EXPECT_TRUE(high.matches("a\x90"));
    EXPECT_FALSE(high.matches("abc"));

    // The explicit length keeps the bytes after the NUL; without it the string would be just "a".
    // The text "ab" below must fail, which it would not if the pattern ended at the NUL.
    Compiled nul(std::string("a\0b", 3));
    ASSERT_EQ(0, nul.result);
    EXPECT_TRUE(nul.matches(std::string("xa\0b", 4)));
    EXPECT_FALSE(nul.matches("ab"));
}

// The position is a zero-based byte offset. For a bad range it is the range's first byte: in
// "x[ac-a]" the 'c' of "c-a" is at 3. For a missing ')' or ']' it is the end of the pattern, so
// "(a" gives 2.
struct ErrorCase {
    const char* pattern;
    const char* error;
    uint32_t position;
};

const ErrorCase ERROR_CASES[] = {
    {"[c-a]", "invalid range", 1},
    {"x[ac-a]", "invalid range", 3},
    {"[[:foo:]]", "unknown character class name", 3},
    {"[[:digit]]", "expected ':]'", 1},
    {"[[.a.]]", "collating elements are not supported", 1},
    {"[[=a=]]", "equivalence classes are not supported", 1},
    {"ab\\", "trailing '\\'", 2},
    {"a)", "expected end", 1},
    {"a|b)c", "expected end", 3},
    {"(a", "expected ')'", 2},
    {"((a)", "expected ')'", 4},
    {"[a", "expected ']'", 2},
    {"[", "expected ']'", 1},
    {"[^", "expected ']'", 2},
    {"[]", "expected ']'", 2},
};

TEST(Regex, CompileErrorsCarryTextAndPosition)
{
    for (const ErrorCase& c : ERROR_CASES) {
        Compiled r(c.pattern);
        EXPECT_EQ(-1, r.result) << c.pattern;
        ASSERT_NE(nullptr, r.error) << c.pattern;
        EXPECT_STREQ(c.error, r.error) << c.pattern;
        EXPECT_EQ(c.position, r.position) << c.pattern;
    }
    // The out-parameters are optional.
    Regex regex;
    const char pattern[] = "(a";
    EXPECT_EQ(-1, compile(&regex, pattern, pattern + 2, nullptr, nullptr));
}

TEST(Regex, StateLimitCountsOpenGroups)
{
    // Each literal byte takes a state and 63 of them fit. The 64th is refused, and the expected
    // position 63 is the zero-based offset of that byte.
    Compiled fits(std::string(63, 'a'));
    ASSERT_EQ(0, fits.result);
    EXPECT_TRUE(fits.matches("b" + std::string(63, 'a')));
    EXPECT_FALSE(fits.matches(std::string(62, 'a')));

    Compiled over(std::string(64, 'a'));
    EXPECT_EQ(-1, over.result);
    EXPECT_STREQ("regular expression too compex", over.error);
    EXPECT_EQ(63u, over.position);

    // An open group reserves one state while it is open.
    EXPECT_EQ(0, Compiled("(" + std::string(62, 'a') + ")").result);
    // The open group's reserved state and 63 bytes come to 64, one more than fits, whereas the 62
    // bytes above just fill the limit.
    Compiled inGroup("(" + std::string(63, 'a') + ")");
    EXPECT_EQ(-1, inGroup.result);
    EXPECT_STREQ("regular expression too compex", inGroup.error);
    // The state is given back at the ")": one byte inside the group and 62 after it make 63. Were
    // it still held, this pattern would fail.
    EXPECT_EQ(0, Compiled("(a)" + std::string(62, 'a')).result);

    // Nesting alone runs out of states; the error points at the "(".
    Compiled nested(std::string(64, '(') + std::string(64, ')'));
    EXPECT_EQ(-1, nested.result);
    EXPECT_STREQ("regular expression too compex", nested.error);
    EXPECT_EQ(63u, nested.position);
    EXPECT_EQ(0, Compiled(std::string(63, '(') + std::string(63, ')')).result);
}

TEST(Regex, CharacterClassesAgreeWithCLocale)
{
    struct Class {
        const char* name;
        int (*test)(int);
    };
    const Class classes[] = {
        {"alnum", isalnum}, {"alpha", isalpha}, {"blank", isblank}, {"cntrl", iscntrl},
        {"digit", isdigit}, {"graph", isgraph}, {"lower", islower}, {"print", isprint},
        {"punct", ispunct}, {"space", isspace}, {"upper", isupper}, {"xdigit", isxdigit},
    };
    for (const Class& cls : classes) {
        // Both patterns are anchored and the text is one byte long, so each result depends on that
        // byte's membership alone.
        Compiled in(std::string("^[[:") + cls.name + ":]]$");
        Compiled out(std::string("^[^[:") + cls.name + ":]]$");
        ASSERT_EQ(0, in.result) << cls.name;
        ASSERT_EQ(0, out.result) << cls.name;
        for (int c = 0; c < 256; ++c) {
            // Bytes from 128 up are expected in none of the classes, and so in all of the negated
            // ones. The comparison comes first, so the ctype function is called only for 0 to 127.
            bool expected = c < 128 && cls.test(c) != 0;
            std::string text(1, static_cast<char>(c));
            EXPECT_EQ(expected, in.matches(text)) << cls.name << " byte " << c;
            EXPECT_EQ(!expected, out.matches(text)) << cls.name << " byte " << c;
        }
    }
}

TEST(Regex, LongTextsMatchAnywhere)
{
    std::string text(100000, 'x');
    Compiled tail("xy$");
    ASSERT_EQ(0, tail.result);
    EXPECT_FALSE(tail.matches(text));
    // The only 'y' is now the very last byte, so "xy$" has to get past 99,999 bytes before it can
    // match, and "^x+y$" has to span all 100,001.
    text += "y";
    EXPECT_TRUE(tail.matches(text));
    Compiled anchored("^x+y$");
    EXPECT_TRUE(anchored.matches(text));
}

TEST(Regex, AgreesWithAReferenceMatcherOnRandomPatterns)
{
    // '[' is left out because the reference matcher answers -1 for it, which would look like a
    // disagreement over validity. The other operators appear beside two plain letters, so many of
    // the patterns are malformed and the error paths are compared as well.
    const char alphabet[] = "ab.()|*+?^$\\";
    std::mt19937 random(1105);
    std::uniform_int_distribution<int> patternLength(1, 12);
    std::uniform_int_distribution<int> textLength(0, 8);
    // Both bounds of the distribution are inclusive. The array has 12 characters and a terminator,
    // so sizeof is 13 and the last usable index is 11.
    std::uniform_int_distribution<int> patternChar(0, sizeof alphabet - 2);
    std::uniform_int_distribution<int> textChar(0, 2);
    int compared = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string pattern;
        for (int i = patternLength(random); i > 0; --i)
            pattern += alphabet[patternChar(random)];
        Compiled r(pattern);
        for (int t = 0; t < 8; ++t) {
            std::string text;
            // The '*' in the text alphabet gives literal stars, from "\*" or an unattached
            // quantifier, something to match.
            for (int i = textLength(random); i > 0; --i)
                text += "ab*"[textChar(random)];
            int expected = referenceMatch(pattern, text);
            ASSERT_EQ(expected < 0, r.result != 0) << "pattern '" << pattern << "'";
            // Whether a pattern is valid does not depend on the text, so the other texts would
            // only repeat the same check.
            if (expected < 0)
                break;
            ASSERT_EQ(expected == 1, r.matches(text)) << "pattern '" << pattern << "' text '" << text << "'";
            ++compared;
        }
    }
    // Guards against a run that proves little: if nearly all random patterns were invalid, the
    // loop would pass with hardly any match results compared.
    EXPECT_GT(compared, 10000);
}

} // namespace

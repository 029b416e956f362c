/*
 * Pins down the string class: its exact block sizes, when it allocates, and the result of each
 * editing, searching and comparing operation. Many tests run a table of cases and convert the
 * result with text() so that it can be compared with a std::string. Capacities are checked against
 * two formulas, one for a block built for a known length and one for a block that grew. Positions
 * past the end, oversized counts, empty texts and sources that lie inside the edited string recur
 * throughout, since those are the cases an edit of the class breaks first.
 */
#include "foundation/string.h"
#include "tests/support/std_text.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

const uint32_t npos = string::npos;

// Capacity of a block built for n characters: ((n + 16) & ~7) - 9.
uint32_t builtCapacity(uint32_t n) { return ((n + 16) & ~7u) - 9; }

// Capacity after growth to m characters: ((max(m, 15) + 16) & ~7) - 9.
uint32_t grownCapacity(uint32_t m) { return (((m < 15 ? 15 : m) + 16) & ~7u) - 9; }

TEST(String, DefaultIsTheSharedEmptyBlock)
{
    string s;
    EXPECT_EQ(0u, s.length());
    EXPECT_EQ(0u, s.capacity());
    EXPECT_STREQ("", s.c_str());
    string t;
    // Equal addresses show that default strings point at one common block, and capacity 0 marks
    // it. None of the calls below may replace it with a block of their own.
    EXPECT_EQ(s.c_str(), t.c_str());
    // Operations that write nothing leave it shared.
    s.clear();
    s.append("");
    s.insert(0u, "", 0u);
    s.resize(0);
    s.assign("");
    s.erase();
    EXPECT_EQ(0u, s.capacity());
    EXPECT_EQ(t.c_str(), s.c_str());
}

TEST(String, ConstructionSizesTheBlockExactly)
{
    // The lengths lie on both sides of the steps in the formula. For 7 it gives (23 & ~7) - 9 = 7,
    // for 8 and 15 it gives 24 - 9 = 15, and for 16 it gives 32 - 9 = 23.
    for (uint32_t n : {0u, 1u, 3u, 7u, 8u, 9u, 15u, 16u, 17u, 100u, 1000u}) {
        string s(n, 'x');
        EXPECT_EQ(n, s.length());
        EXPECT_EQ(builtCapacity(n), s.capacity()) << n;
        EXPECT_EQ('\0', s.c_str()[n]);
    }
    EXPECT_EQ(7u, string("abc").capacity());
    EXPECT_EQ(7u, string("").capacity()); // an empty text still owns a 16-byte block
    EXPECT_EQ(7u, string("abcdef", 3u).capacity());
}

// Short texts are copied in fixed-width pieces that may overlap: every
// length around the piece widths keeps every byte in its place.
TEST(String, ConstructionCopiesEveryLength)
{
    char source[48];
    // Each position gets a different printable character, so a byte copied to the wrong place
    // cannot go unnoticed. The array has no terminator, so the constructor has to respect the
    // count.
    for (uint32_t i = 0; i < sizeof source; ++i)
        source[i] = static_cast<char>('!' + i);
    for (uint32_t n = 0; n < sizeof source; ++n) {
        const std::string expected(source, n);
        const string counted(source, n);
        const string copied(counted);
        const string part(counted, 0, n);
        // A counted build, a copy and a substring of full length must all give the same bytes and
        // a terminator.
        for (const string* s : {&counted, &copied, &part}) {
            ASSERT_EQ(expected, std::string(s->data(), s->length())) << n;
            ASSERT_EQ('\0', s->c_str()[n]) << n;
        }
        ASSERT_EQ(expected, std::string(string(expected.c_str()).c_str())) << n;
    }
}

TEST(String, GrowthHasNoFactor)
{
    string s;
    s.reserve(1);
    // Growth has a floor of 15 characters, unlike construction: a string built for one character
    // has capacity 7, while reserving one gives (31 & ~7) - 9 = 15.
    EXPECT_EQ(15u, s.capacity());
    s.reserve(15);
    EXPECT_EQ(15u, s.capacity());
    s.reserve(16);
    EXPECT_EQ(grownCapacity(16), s.capacity());

    // One character at a time reallocates about every 8 characters, each time
    // to the size for the needed length.
    string built;
    uint32_t reallocations = 0;
    uint32_t capacity = built.capacity();
    for (uint32_t i = 1; i <= 200; ++i) {
        built.push_back(static_cast<char>('a' + i % 26));
        if (built.capacity() != capacity) {
            ++reallocations;
            // The first character gives capacity 15, the 16th gives 23, the 24th gives 31, and so
            // on in steps of 8.
            EXPECT_EQ(grownCapacity(i), built.capacity()) << i;
            capacity = built.capacity();
        }
    }
    EXPECT_EQ(200u, built.length());
    // One reallocation for the first character, then one at each of 16, 24, ... 200, which is 192
    // / 8 = 24 more: 25 in all.
    EXPECT_EQ(1u + (200 - 15 + 7) / 8, reallocations);

    // Enough room: nothing changes.
    const char* before = built.c_str();
    built.reserve(10);
    // A smaller request neither shrinks nor moves the block, so pointers into it stay valid.
    EXPECT_EQ(before, built.c_str());
}

TEST(String, ClearKeepsTheBlock)
{
    string s("hello world");
    uint32_t capacity = s.capacity();
    s.clear();
    EXPECT_EQ(0u, s.length());
    EXPECT_EQ(capacity, s.capacity());
    EXPECT_STREQ("", s.c_str());
}

TEST(String, MovesTakeTheBlock)
{
    string a("moved text");
    const char* chars = a.c_str();
    // The cast does what std::move would do. The new string takes over the block itself, so the
    // address is unchanged, and the source goes back to length and capacity 0.
    string b(static_cast<string&&>(a));
    EXPECT_EQ(chars, b.c_str());
    EXPECT_EQ(0u, a.length());
    EXPECT_EQ(0u, a.capacity());

    string c("other");
    c = static_cast<string&&>(b);
    EXPECT_EQ(chars, c.c_str());
    EXPECT_EQ(0u, b.capacity());
    EXPECT_EQ("moved text", text(c));

    string copy(c);
    EXPECT_NE(c.c_str(), copy.c_str());
    EXPECT_EQ(c, copy);
    // Assigning a string to itself must not release or overwrite the text before it is read.
    copy = copy;
    EXPECT_EQ("moved text", text(copy));
}

TEST(String, DecimalText)
{
    struct Case {
        int32_t value;
        // The lowest value is written as a subtraction because 2147483648 does not fit an int32_t,
        // so its negation cannot be written as one literal of that type.
        const char* expected;
    } signedCases[] = {{0, "0"}, {7, "7"}, {-7, "-7"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : signedCases)
        EXPECT_EQ(c.expected, text(string(c.value)));
    EXPECT_EQ("0", text(string(0u)));
    // The u suffix selects the unsigned constructor; the same bits read as signed would print
    // "-1".
    EXPECT_EQ("4294967295", text(string(4294967295u)));
    EXPECT_EQ("10", text(string(10u)));
}

TEST(String, Substrings)
{
    string s("abcdef");
    EXPECT_EQ("cd", text(string(s, 2, 2)));
    EXPECT_EQ("cdef", text(string(s, 2)));
    // A start equal to the length is allowed and gives an empty text; a count past the end is cut,
    // so 4 with 100 gives the last two characters.
    EXPECT_EQ("", text(string(s, 6, 5)));
    EXPECT_EQ("ef", text(s.substr(4, 100)));
    char buffer[8] = "zzzzzzz";
    // The count comes before the position here. Two characters remain from index 4, and no
    // terminator is written, so the rest of the buffer keeps its z's.
    EXPECT_EQ(2u, s.copy(buffer, 10, 4));
    EXPECT_EQ(std::string("efzzzzz"), buffer);
    EXPECT_EQ(0u, s.copy(buffer, 3, 6));
}

// Shared by the search tests. For forward searches pos is the first index tried; for backward ones
// it is the last, and npos there means from the end.
struct SearchCase {
    const char* haystack;
    const char* what;
    uint32_t pos;
    uint32_t expected;
};

TEST(String, FindText)
{
    // An empty text is found at any start up to the length, so 3 is a match in "abc" and 4 is not.
    // In "xyxyz" the attempt at 0 fails on its third character, and the search must still find the
    // match at 2.
    SearchCase cases[] = {
        {"abc", "", 3, 3},      {"abc", "", 4, npos},   {"abc", "", 0, 0},        {"abc", "bc", 0, 1},
        {"abc", "bc", 2, npos}, {"abcabc", "bc", 2, 4}, {"abc", "abcd", 0, npos}, {"aab", "ab", 0, 1},
        {"", "", 0, 0},         {"", "a", 0, npos},     {"xyxyz", "xyz", 0, 2},   {"abc", "c", 2, 2},
    };
    for (const SearchCase& c : cases)
        EXPECT_EQ(c.expected, string(c.haystack).find(c.what, c.pos)) << c.haystack << " / " << c.what << " @" << c.pos;
}

TEST(String, FindAndRfindCharacter)
{
    EXPECT_EQ(npos, string("abc").find('c', 3));
    EXPECT_EQ(2u, string("abc").find('c', 2));
    EXPECT_EQ(npos, string("abc").find('c', 100));
    EXPECT_EQ(npos, string().rfind('a', npos));
    EXPECT_EQ(2u, string("aba").rfind('a', npos));
    // The search starts at index 1 and goes down, so the 'a' at index 2 is not considered.
    EXPECT_EQ(0u, string("aba").rfind('a', 1));
    EXPECT_EQ(npos, string("bba").rfind('a', 1));

    // The position limits where a match may begin, not where it ends: with 3, the "bc" at 4 is out
    // and the one at 1 is found. An empty text with npos answers the length.
    SearchCase cases[] = {
        {"abcabc", "bc", npos, 4}, {"abcabc", "bc", 3, 1}, {"abcabc", "abc", 0, 0},
        {"ab", "abc", npos, npos}, {"abc", "", npos, 3},   {"abc", "x", npos, npos},
    };
    for (const SearchCase& c : cases)
        EXPECT_EQ(c.expected, string(c.haystack).rfind(c.what, c.pos))
            << c.haystack << " / " << c.what << " @" << c.pos;
}

TEST(String, FindOfSets)
{
    // No character belongs to an empty set, so these searches fail on it, while the "not of"
    // searches further down accept the first character they look at.
    SearchCase firstOf[] = {{"x", "", 0, npos},
                            {"hello", "lo", 0, 2},
                            {"hello", "lo", 3, 3},
                            {"hello", "xyz", 0, npos},
                            {"hello", "h", 5, npos}};
    for (const SearchCase& c : firstOf)
        EXPECT_EQ(c.expected, string(c.haystack).find_first_of(c.what, c.pos)) << c.haystack << " " << c.what;

    SearchCase lastOf[] = {{"x", "", npos, npos},
                           {"hello", "l", npos, 3},
                           {"hello", "l", 2, 2},
                           {"hello", "h", 0, 0},
                           {"", "a", npos, npos}};
    for (const SearchCase& c : lastOf)
        EXPECT_EQ(c.expected, string(c.haystack).find_last_of(c.what, c.pos)) << c.haystack << " " << c.what;

    SearchCase firstNotOf[] = {{"x", "", 0, 0}, {"  ab", " ", 0, 2}, {"aaa", "a", 0, npos}, {"ab", "a", 2, npos}};
    for (const SearchCase& c : firstNotOf)
        EXPECT_EQ(c.expected, string(c.haystack).find_first_not_of(c.what, c.pos)) << c.haystack << " " << c.what;

    // An empty haystack gives npos even for the empty set, because there is no character to
    // accept.
    SearchCase lastNotOf[] = {
        {"ab  ", " ", npos, 1}, {"aaa", "a", npos, npos}, {"x", "", npos, 0}, {"", "", npos, npos}, {"abc", "c", 1, 1}};
    for (const SearchCase& c : lastNotOf)
        EXPECT_EQ(c.expected, string(c.haystack).find_last_not_of(c.what, c.pos)) << c.haystack << " " << c.what;

    EXPECT_EQ(2u, string("--x-").find_first_not_of('-'));
    EXPECT_EQ(2u, string("--x-").find_last_not_of('-'));
    EXPECT_EQ(npos, string("---").find_last_not_of('-'));
}

TEST(String, ComparisonOrder)
{
    // Bytes are ordered as signed values, unlike in std::string: 0x80 counts as -128 and sorts
    // before 'A', and 0x7f sorts after 0x80. When one text is a prefix of the other the longer one
    // is greater, so "\xff" still follows "". The result must be exactly -1, 0 or 1, not just have
    // the right sign.
    struct Case {
        std::string a, b;
        int expected;
    } cases[] = {
        {"\x80", "A", -1},
        {"A", "\x80", 1},
        {"ab", "abc", -1},
        {"abc", "ab", 1},
        {"abc", "abc", 0},
        {"", "", 0},
        {"", "a", -1},
        {"\xff", "", 1},
        {"b", "abc", 1},
        {std::string("a\0b", 3), "a", 1},
        {"\x7f", "\x80", 1},
        {"abd", "abc", 1},
        // Past the first eight bytes, and with the difference inside a word.
        {"abcdefgh\x80", "abcdefghA", -1},
        {"abcdefghijklmnop", "abcdefghijklmnoq", -1},
        {"0123456789abcdef0", "0123456789abcdef", 1},
        {"ab\xff"
         "defghij",
         "abAdefghij", -1},
        {"0123456789abcdef", "0123456789abcdef", 0},
    };
    for (const Case& c : cases) {
        // Built from data and size, not from a terminated text, so that the zero byte inside
        // "a\0b" is kept and counted.
        string a(c.a.data(), static_cast<uint32_t>(c.a.size()));
        string b(c.b.data(), static_cast<uint32_t>(c.b.size()));
        EXPECT_EQ(c.expected, a.compare(b)) << c.a << " vs " << c.b;
        EXPECT_EQ(c.expected < 0, a < b);
        EXPECT_EQ(c.expected == 0, a == b);
        EXPECT_EQ(c.expected == 0, sameText(a, b));
        EXPECT_EQ(c.expected != 0, a != b);
    }
    string s("hello world");
    EXPECT_EQ(0, s.compare(6, 5, "world"));
    EXPECT_EQ(0, s.compare(6, 100, "world"));
    // "hell" is a prefix of "hello" and therefore smaller. In the next check "hello" meets only
    // the first three characters of "help", and being longer it is greater.
    EXPECT_EQ(-1, s.compare(0, 4, "hello"));
    EXPECT_EQ(1, s.compare(0, 5, "help", 3));
    EXPECT_TRUE(s == "hello world");
    EXPECT_TRUE(s != "hello");
    EXPECT_TRUE("hello world" == s);
}

TEST(String, AssignAndAppend)
{
    string s;
    s.assign(3, 'z');
    EXPECT_EQ("zzz", text(s));
    s.assign("abcdef", 4u);
    EXPECT_EQ("abcd", text(s));
    string source("0123456789");
    s.assign(source, 7, 100);
    EXPECT_EQ("789", text(s));
    s.assign(source.begin() + 1, source.begin() + 3);
    EXPECT_EQ("12", text(s));
    // The pieces are "89", "x", "--" and "y", added to "12"; the count of 5 is cut to the two
    // characters left from index 8.
    s.append(source, 8, 5).append("x").append(2, '-').append("yz", 1u);
    s += 'q';
    s += string("!");
    EXPECT_EQ("1289x--yq!", text(s));
    // Appending or assigning a part of itself.
    string self("abcdefghijklmn"); // capacity 23, so append must grow
    self.append(self);
    EXPECT_EQ("abcdefghijklmnabcdefghijklmn", text(self));
    // Source and destination overlap in the same block, so the four characters have to be moved as
    // if through a copy.
    self.assign(self.c_str() + 3, 4u);
    EXPECT_EQ("defg", text(self));
    EXPECT_EQ("ab", text(string("a") + "b"));
    EXPECT_EQ("abc", text("a" + string("b") + 'c'));
}

// Text appends against the standard string, on each side of the size where
// growth turns from moving the text to resizing its block in place: the
// same bytes, and a block that grew is exactly the size for its length (the
// heap of a test build answers the size asked), while one that did not
// grow had the room. Pieces come from outside or from the string itself,
// from anywhere in it, of every small length and some long ones.
TEST(String, TextAppendsGrowExactlyWhateverTheSource)
{
    // A fixed seed makes each run repeat the same sequence, so a failure can be reproduced from
    // the limit and run it prints.
    std::mt19937 random(19);
    const uint32_t limits[] = {40, 1000, 1100, 3000};
    for (uint32_t limit : limits) {
        for (int run = 0; run < 40; ++run) {
            string ours;
            std::string theirs;
            while (theirs.size() < limit) {
                const uint32_t before = ours.capacity();
                const uint32_t len = ours.length();
                // About a quarter of the pieces have up to 299 characters, the others up to 19;
                // zero occurs in both.
                uint32_t n = random() % 4 == 0 ? static_cast<uint32_t>(random() % 300) : random() % 20;
                // An empty string has no position to pick from, and the remainder by a zero length
                // would be undefined.
                if (random() % 3 == 0 && len != 0) {
                    uint32_t at = random() % len;
                    n = n < len - at ? n : len - at;
                    theirs.append(theirs, at, n);
                    // This passes a raw pointer into the string's own block, so growth must not
                    // lose the source when the block moves. The standard string is given an index
                    // instead.
                    ours.append(ours.data() + at, n);
                } else {
                    std::string piece(n, static_cast<char>('a' + random() % 26));
                    theirs += piece;
                    ours.append(piece.data(), n);
                }
                ASSERT_EQ(theirs, text(ours)) << "limit " << limit << ", run " << run;
                ASSERT_EQ('\0', ours.c_str()[ours.length()]);
                // The capacity is compared with its value before the append, so each single growth
                // is checked and not only the final size.
                if (ours.capacity() != before)
                    ASSERT_EQ(grownCapacity(ours.length()), ours.capacity()) << len << " + " << n;
                else
                    ASSERT_GE(before, ours.length());
            }
        }
    }
}

TEST(String, InsertEraseResize)
{
    string s("ace");
    s.insert(1u, "b");
    s.insert(3u, 1u, 'd');
    EXPECT_EQ("abcde", text(s));
    s.insert(0, "<<");
    s.insert(s.length(), string(">>"));
    EXPECT_EQ("<<abcde>>", text(s));
    // The returned pointer addresses the inserted character in the current block. It is read
    // before the next insert, which may move the text.
    char* at = s.insert(s.begin() + 2, '[');
    EXPECT_EQ('[', *at);
    s.insert(s.end() - 2, "]", 1u);
    EXPECT_EQ("<<[abcde]>>", text(s));
    // The part is "[ab", taken as the text stood before the gap at index 1 was opened. Opening the
    // gap shifts those very characters, so the insert has to allow for that.
    s.insert(1u, s, 2, 3); // a part of itself
    EXPECT_EQ("<[ab<[abcde]>>", text(s));

    s.erase(0, 5);
    EXPECT_EQ("[abcde]>>", text(s));
    // The answer points at the character that followed the erased one.
    EXPECT_EQ('a', *s.erase(s.begin()));
    s.erase(s.end() - 2, s.end());
    s.erase(3, 100);
    EXPECT_EQ("abc", text(s));
    EXPECT_EQ('\0', s.c_str()[3]);
    s.erase(0);
    EXPECT_EQ("", text(s));

    string r("abcd");
    r.resize(6, '.');
    EXPECT_EQ("abcd..", text(r));
    r.resize(2);
    EXPECT_EQ("ab", text(r));
    // Shrinking has to write a new terminator, because the old characters stay in the block.
    EXPECT_EQ('\0', r.c_str()[2]);
}

TEST(String, Replace)
{
    // A count past the end is cut to what is left, and a position equal to the length with count 0
    // appends.
    struct Case {
        const char* before;
        uint32_t pos, n;
        const char* with;
        const char* after;
    } cases[] = {
        {"hello world", 6, 5, "there", "hello there"},
        {"hello world", 0, 5, "hi", "hi world"},
        {"abc", 1, 1, "XYZ", "aXYZc"},
        {"abc", 1, 100, "-", "a-"},
        {"abc", 3, 0, "d", "abcd"},
        {"abc", 0, 3, "", ""},
        {"abc", 0, 0, "", "abc"},
    };
    for (const Case& c : cases) {
        string s(c.before);
        s.replace(c.pos, c.n, c.with);
        EXPECT_EQ(c.after, text(s)) << c.before;
    }
    string s("abcdef");
    s.replace(s.begin() + 1, s.begin() + 3, 4u, '*');
    EXPECT_EQ("a****def", text(s));
    // The source "def" at index 5 is also the tail that moves when three characters replace four,
    // so it must be read correctly despite the move: "a" + "def" + "def".
    s.replace(1u, 4u, s, 5, 3); // a part of itself
    EXPECT_EQ("adefdef", text(s));
    s.replace(s.begin(), s.end(), string("x"));
    EXPECT_EQ("x", text(s));
}

TEST(String, ReplaceAll)
{
    // Matches are taken from left to right, and the replaced text is not searched again: "aaa"
    // with "a" to "aa" stops at six characters, and "aaaa" with "aa" to "a" gives "aa", not "a".
    // An empty pattern changes nothing.
    struct Case {
        const char* before;
        const char* pattern;
        const char* replacement;
        const char* after;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"abc", "", "x", "abc"},      {"a.b.c", ".", "", "abc"},
        {"ab", "abc", "x", "ab"},     {"", "a", "b", ""},           {"xyzxy", "xy", "Q", "QzQ"},
        {"aaaa", "aa", "a", "aa"},    {"abab", "ab", "ba", "baba"},
    };
    for (const Case& c : cases) {
        string s(c.before);
        s.replaceAll(c.pattern, c.replacement);
        EXPECT_EQ(c.after, text(s)) << c.before << " " << c.pattern;
    }
}

TEST(String, Split)
{
    // There is one field more than there are separators, so an empty input gives one empty field
    // and "," gives two.
    struct Case {
        const char* input;
        std::vector<std::string> fields;
    } cases[] = {
        {"", {""}}, {"a,,b", {"a", "", "b"}}, {"a,", {"a", ""}}, {",a", {"", "a"}}, {"abc", {"abc"}}, {",", {"", ""}},
    };
    for (const Case& c : cases) {
        vector<string> fields = string(c.input).split(',');
        std::vector<std::string> got;
        for (const string& f : fields)
            got.push_back(text(f));
        EXPECT_EQ(c.fields, got) << c.input;
    }
}

TEST(String, TextViews)
{
    string s("abc");
    textref fromString(s);
    // The view points at the string's own characters, so it is good only while that block stays in
    // place.
    EXPECT_EQ(s.c_str(), fromString.data());
    EXPECT_EQ(3u, fromString.length());
    textref fromText("hello");
    EXPECT_EQ(5u, fromText.length());
    // The view ends after three characters with no terminator there, so the comparison must go by
    // its length.
    EXPECT_EQ(0, s.compare(textref("abcdef", 3)));
    EXPECT_EQ("abc", text(string(textref("abcdef", 3))));
}

} // namespace

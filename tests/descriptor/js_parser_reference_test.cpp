// The descriptor reader against a plain recursive reader of the same grammar,
// written for clarity rather than speed, over generated documents and their
// mutations: the trees, the characters read and the failures must agree,
// whole and in chunks.
#include "foundation/js_parser.h"
#include "tests/descriptor/js_tree_text.h"

#include <gtest/gtest.h>
#include <stdint.h>

#include <random>
#include <string>

namespace {

// Reads one value at a time by recursion over the whole text; the end of the
// text ends a number or word (as finish does) and leaves anything else open.
class ReferenceReader {
public:
    explicit ReferenceReader(const std::string& text) : text(text) {}

    // Answers "error" without a position, "open@" with the text's length, or the tree with the
    // number of characters read. Reading stops right after the first value, so "[1] x" gives
    // "[1]@3" and the rest is not looked at.
    std::string read()
    {
        std::string tree;
        Result r = value(tree);
        if (r == ERROR)
            return "error";
        if (r == OPEN)
            return "open@" + std::to_string(text.size());
        return tree + "@" + std::to_string(at);
    }

private:
    // OPEN means that the text ran out inside a value, which more characters could still complete;
    // ERROR is final.
    enum Result { OK, ERROR, OPEN };

    // Only a reference, so the string must outlive the reader. referenceRead keeps it in a local
    // variable for that reason.
    const std::string& text;
    size_t at = 0;

    bool end() const { return at >= text.size(); }
    // Callers check end() first. The cast keeps bytes from 0x80 up positive, which the range tests
    // and the hex digits in quoted rely on.
    unsigned char peek() const { return static_cast<unsigned char>(text[at]); }
    // The range from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
    // return.
    static bool space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static bool digit(unsigned char c) { return c >= '0' && c <= '9'; }
    static bool hex(unsigned char c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
    static bool alnum(unsigned char c) { return digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    void skipSpaces()
    {
        while (!end() && space(peek()))
            ++at;
    }

    // The tree text's form of a text: up to its first zero byte, quoted.
    static void quoted(std::string& out, const std::string& s)
    {
        out += '\'';
        for (unsigned char c : s) {
            if (c == 0)
                break;
            // Must follow the same rule as quote in js_tree_text.cpp, since the two texts are
            // compared as strings. A line feed becomes \x0A in both.
            if (c < 0x20 || c >= 0x7F || c == '\'' || c == '\\') {
                static const char digits[] = "0123456789ABCDEF";
                out += "\\x";
                out += digits[c >> 4];
                out += digits[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
        out += '\'';
    }

    // The first character after white space decides the form, with no backtracking. A minus sign
    // or a bare word such as null starts no form and is an error.
    Result value(std::string& out)
    {
        skipSpaces();
        if (end())
            return OPEN;
        unsigned char c = peek();
        if (c == '[' || c == '{')
            return container(out, c == '{');
        if (c == '\'' || c == '"')
            return string(out);
        if (digit(c))
            return number(out);
        if (c == 't' || c == 'f')
            return word(out);
        return ERROR;
    }

    Result container(std::string& out, bool object)
    {
        ++at;
        out += object ? '{' : '[';
        skipSpaces();
        if (end())
            return OPEN;
        // An empty container is recognised only here, straight after the opening bracket. After a
        // comma an element must follow: in "[1,]" value meets the "]" and fails, and in "{a:1,}"
        // key finds an empty name.
        if (peek() == (object ? '}' : ']')) {
            ++at;
            out += object ? '}' : ']';
            return OK;
        }
        for (bool first = true;; first = false) {
            if (!first)
                out += ',';
            if (object) {
                Result k = key(out);
                if (k != OK)
                    return k;
            }
            Result v = value(out);
            if (v != OK)
                return v;
            skipSpaces();
            if (end())
                return OPEN;
            // After an element only a comma or the matching bracket may follow, so "[1 2]" and
            // "[1}" are errors.
            unsigned char c = peek();
            ++at;
            if (c == (object ? '}' : ']')) {
                out += object ? '}' : ']';
                return OK;
            }
            if (c != ',')
                return ERROR;
        }
    }

    // Quoted keys have no escapes; the ":" follows the key at once.
    Result key(std::string& out)
    {
        skipSpaces();
        if (end())
            return OPEN;
        std::string name;
        unsigned char c = peek();
        if (c == '\'' || c == '"') {
            ++at;
            while (!end() && peek() != c)
                name += text[at++];
            if (end())
                return OPEN;
            ++at;
        } else {
            while (!end() && alnum(peek()))
                name += text[at++];
        }
        // The end is tested before the colon, because peek needs a character and a key cut off
        // here counts as open, not wrong.
        if (end())
            return OPEN;
        // No white space is skipped before the colon, so "{a :1}" is an error, and so is an empty
        // quoted name.
        if (peek() != ':' || name.empty())
            return ERROR;
        ++at;
        quoted(out, name);
        out += ':';
        return OK;
    }

    Result string(std::string& out)
    {
        unsigned char quote = peek();
        ++at;
        std::string s;
        for (;;) {
            if (end())
                return OPEN;
            unsigned char c = peek();
            ++at;
            // The closing quote is tested before the escape is decoded, so an escaped quote goes
            // into the text and does not end it.
            if (c == quote)
                break;
            if (c == '\\') {
                if (end())
                    return OPEN;
                c = peek();
                ++at;
                // Only r, t and n have a special meaning; any other escaped character stands for
                // itself. "\x" therefore gives a plain x and starts no hexadecimal code.
                c = c == 'r' ? '\r' : c == 't' ? '\t' : c == 'n' ? '\n' : c;
            }
            s += static_cast<char>(c);
        }
        quoted(out, s);
        return OK;
    }

    // "0x" hexadecimal, a leading "0" octal, else decimal; values past 64 bits
    // become the largest one.
    Result number(std::string& out)
    {
        unsigned base = 10;
        if (peek() == '0') {
            // The leading zero is consumed here, so a lone "0" has no digits left for the loop and
            // comes out as 0.
            base = 8;
            ++at;
            if (!end() && (peek() == 'x' || peek() == 'X')) {
                base = 16;
                ++at;
            }
        }
        size_t digitsStart = at;
        bool invalid = false;
        bool overflow = false;
        uint64_t v = 0;
        while (!end() && (base == 16 ? hex(peek()) : digit(peek()))) {
            unsigned char c = peek();
            // Setting bit 0x20 folds upper case to lower: 'F' (0x46) becomes 'f' (0x66), which
            // gives 5 + 10 = 15.
            unsigned d = digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
            ++at;
            // Happens for 8 and 9 in an octal number: "089" is read to its end and then fails as a
            // whole, instead of stopping as 0 before the 8.
            if (d >= base) {
                invalid = true;
                continue;
            }
            // Tests before multiplying, so v cannot wrap. In base 10 with v = 1844674407370955161,
            // a next digit 5 gives exactly UINT64_MAX and fits, while 6 overflows. The flag stays
            // set, so what later digits do to v no longer matters.
            if (v > (UINT64_MAX - d) / base)
                overflow = true;
            else
                v = v * base + d;
        }
        // "0x" needs at least one digit after it, unlike the lone "0".
        if (invalid || (base == 16 && at == digitsStart))
            return ERROR;
        out += std::to_string(overflow ? UINT64_MAX : v);
        return OK;
    }

    Result word(std::string& out)
    {
        size_t start = at;
        // Takes the whole run of lower-case letters before comparing, so "truex" is an error,
        // while "true1" ends after the "true".
        while (!end() && peek() >= 'a' && peek() <= 'z')
            ++at;
        std::string w = text.substr(start, at - start);
        if (w != "true" && w != "false")
            return ERROR;
        // Written as a number, so true and 1 give the same tree text.
        out += w == "true" ? "1" : "0";
        return OK;
    }
};

// The reader's finish ends what is open with one space, as a text that goes
// on with white space would (a bare key at the end so becomes an error).
std::string referenceRead(const std::string& text)
{
    std::string finished = text + " ";
    std::string r = ReferenceReader(finished).read();
    // The added space must not show in the position: "[1" is open at 3 in the longer text and is
    // reported as open@2. A complete value needs no correction, as it ends before that space.
    if (r == "open@" + std::to_string(finished.size()))
        return "open@" + std::to_string(text.size());
    return r;
}

// Random documents of the grammar: every key, string and number form, white
// space where it is allowed, nesting a few levels deep.
class DocumentMaker {
public:
    explicit DocumentMaker(uint32_t seed) : random(seed) {}

    std::string document()
    {
        std::string out;
        spaces(out);
        value(out, 0);
        spaces(out);
        return out;
    }

private:
    std::mt19937 random;

    // The distribution includes both bounds, and n must be at least 1, since n - 1 would wrap at
    // 0. The standard fixes the numbers of mt19937 but not how the distribution maps them, so
    // another library may give other documents for the same seed.
    uint32_t below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(random); }
    void spaces(std::string& out)
    {
        static const char set[] = " \t\n\r\v\f";
        // Three calls in four add nothing; the others add up to two characters.
        uint32_t n = below(4) == 0 ? below(3) : 0;
        for (uint32_t i = 0; i < n; ++i)
            out += set[below(6)];
    }
    std::string letters(uint32_t max)
    {
        static const char set[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::string s;
        uint32_t n = 1 + below(max);
        for (uint32_t i = 0; i < n; ++i)
            s += set[below(62)];
        return s;
    }
    void value(std::string& out, int depth)
    {
        // From depth 4 on only the three plain forms remain, which ends the recursion.
        uint32_t kind = below(depth >= 4 ? 3 : 5);
        if (kind == 0)
            number(out);
        else if (kind == 1)
            string(out);
        else if (kind == 2)
            out += below(2) ? "true" : "false";
        else
            container(out, kind == 3, depth);
    }
    void number(std::string& out)
    {
        switch (below(4)) {
        case 0: out += std::to_string(random() % 100000); break;
        // The letter before the F may lie outside the hexadecimal digits: "0xGF" is an error,
        // "0xaF" is 175.
        case 1: out += "0x" + std::string(below(2) ? "" : "0") + letters(1) + "F"; break; // may hold non-hex
        // The digits after the 0 are decimal and may hold an 8 or 9, so some of these numbers are
        // invalid octal.
        case 2: out += "0" + std::to_string(random() % 777); break;
        // Three 32-bit numbers in a row reach up to 30 digits, mostly past 64 bits, which
        // exercises the largest-value rule.
        default: out += std::to_string(random()) + std::to_string(random()) + std::to_string(random()); break;
        }
    }
    void string(std::string& out)
    {
        char quote = below(2) ? '\'' : '"';
        out += quote;
        uint32_t n = below(12);
        for (uint32_t i = 0; i < n; ++i) {
            switch (below(8)) {
            case 0: out += '\\' + std::string(1, "rtnq\\'\"x"[below(8)]); break;
            // The other kind of quote needs no escape inside the string.
            case 1: out += quote == '\'' ? '"' : '\''; break;
            case 2: out += static_cast<char>(0x80 + below(128)); break;
            default: out += letters(6); break;
            }
        }
        out += quote;
    }
    void container(std::string& out, bool object, int depth)
    {
        out += object ? '{' : '[';
        uint32_t n = below(5);
        for (uint32_t i = 0; i < n; ++i) {
            if (i)
                out += ',';
            spaces(out);
            if (object) {
                uint32_t form = below(3);
                if (form == 0)
                    out += letters(8);
                else
                    out += (form == 1 ? "'" : "\"") + letters(8) + " k" + (form == 1 ? "'" : "\"");
                // Follows the key directly, since the grammar allows no white space there.
                out += ':';
            }
            spaces(out);
            value(out, depth + 1);
            spaces(out);
        }
        out += object ? '}' : ']';
    }
};

// One change of a character that the grammar cares about.
std::string mutate(std::string text, std::mt19937& random)
{
    static const char set[] = "{}[],:'\"\\ 0x9tfa-.";
    // The callers pass sizeof set - 1 to leave out the terminating zero, and call this on a text's
    // size only when the text is not empty.
    auto below = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    size_t at = text.empty() ? 0 : below(text.size());
    switch (below(3)) {
    case 0:
        if (!text.empty())
            text.erase(at, 1);
        break;
    // The one change that also works on an empty text, where at is 0.
    case 1: text.insert(at, 1, set[below(sizeof set - 1)]); break;
    default:
        if (!text.empty())
            text[at] = set[below(sizeof set - 1)];
        break;
    }
    return text;
}

TEST(JSParserReference, GeneratedDocumentsReadAsThePlainReaderReadsThem)
{
    DocumentMaker maker(20261215);
    std::mt19937 random(49);
    int valid = 0;
    int failed = 0;
    int open = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = maker.document();
        // A third of the documents stay as generated; the others get one or two changes.
        for (int m = round % 3; m > 0; --m)
            text = mutate(text, random);
        const std::string expected = referenceRead(text);
        const std::string whole = parseInChunks(text, [] { return size_t(0); });
        ASSERT_EQ(expected, whole) << text;
        // The upper limit of the chunk length goes from 2 to 41 with the round, so tokens are cut
        // at many different places.
        std::uniform_int_distribution<size_t> length(1, 2 + round % 40);
        // Chunk lengths come from the same generator as the mutations, so a change to either one
        // shifts all later rounds.
        ASSERT_EQ(expected, parseInChunks(text, [&] { return length(random); })) << text;
        if (expected == "error")
            ++failed;
        else if (expected.compare(0, 5, "open@") == 0)
            ++open;
        else
            ++valid;
    }
    // The generated texts reach every outcome, and mostly read through.
    EXPECT_GT(valid, 1500);
    EXPECT_GT(failed, 200);
    EXPECT_GT(open, 10);
}

} // namespace

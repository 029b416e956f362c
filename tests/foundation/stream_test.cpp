/*
 * Runs the output streams against exact expected texts: number, pointer and text formatting,
 * padding, string and console buffers, and failure states. Formatting cases write through a fresh
 * ostringstream and compare what str() gives back. Console cases put a consolebuf under an ostream
 * and hand it a recording function in place of the real write, so the size and content of each
 * write can be checked. The recorder's state is static, so a test that uses it sets that state
 * before it builds its buffer.
 */
#include "foundation/stream.h"
#include "tests/support/std_text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each call gets a stream of its own, so flags, width or fill set by one case cannot leak into the
// next.
template <class F> std::string format(F write)
{
    ostringstream out;
    write(out);
    return text(out.str());
}

TEST(StreamFormat, Integers)
{
    // The texts are formatted while this array is initialised; the loop below only compares them.
    // Negative values in hex show their two's complement pattern at the width of their type, so -1
    // gives eight f digits as a 32-bit value and sixteen as an int64_t.
    struct Case {
        std::string expected;
        std::string got;
    } cases[] = {
        {"255", format([](ostream& o) { o << 255; })},
        {"ff", format([](ostream& o) { o << hex << 255; })},
        {"0xff", format([](ostream& o) { o << hex << showbase << 255u; })},
        {"0377", format([](ostream& o) { o << oct << showbase << 255; })},
        {"377", format([](ostream& o) { o << oct << 255; })},
        {"ffffffff", format([](ostream& o) { o << hex << -1; })},
        {"-1", format([](ostream& o) { o << -1; })},
        {"-2147483648", format([](ostream& o) { o << static_cast<int32_t>(0x80000000u); })},
        {"4294967295", format([](ostream& o) { o << 0xFFFFFFFFu; })},
        {"ffffffffffffffff", format([](ostream& o) { o << hex << static_cast<int64_t>(-1); })},
        {"-9223372036854775807", format([](ostream& o) { o << static_cast<int64_t>(-9223372036854775807LL); })},
        {"18446744073709551615", format([](ostream& o) { o << static_cast<uint64_t>(-1); })},
        {"0x1234abcd5678",
         format([](ostream& o) { o << hex << showbase << static_cast<uint64_t>(0x1234ABCD5678ull); })},
        {"12 c 12", format([](ostream& o) { o << 12 << ' ' << hex << 12 << ' ' << dec << 12; })},
        {"7", format([](ostream& o) { o << static_cast<unsigned short>(7); })},
        {"1", format([](ostream& o) { o << true; })},
        {"0", format([](ostream& o) { o << false; })},
        {"true false", format([](ostream& o) { o << boolalpha << true << " " << false; })},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.got);
}

TEST(StreamFormat, Doubles)
{
    // Without a precision or a notation set, a double prints with six decimals, so 1.5 keeps its
    // trailing zeros.
    EXPECT_EQ("1.500000", format([](ostream& o) { o << 1.5; }));
    EXPECT_EQ("-0.25", format([](ostream& o) { o << setprecision(2) << -0.25; }));
    EXPECT_EQ("1.500e+00", format([](ostream& o) { o << scientific << setprecision(3) << 1.5; }));
    // Magnitudes beyond a small buffer still print whole.
    std::string big = format([](ostream& o) { o << 1e40; });
    // 1e40 has 41 digits before the point; the point and six decimals add 7, which makes 48
    // characters.
    EXPECT_EQ(41u + 7u, big.size());
    // The double nearest to 1e40 is not exactly 1e40, so only the 17 leading digits are compared.
    EXPECT_EQ("10000000000000000", big.substr(0, 17));
}

TEST(StreamFormat, PointersKeepTheFlags)
{
    ostringstream out;
    // Octal is set first so that the hexadecimal pointer write has something to disturb: it must
    // print in hex with a prefix and then leave octal in force.
    out << oct;
    uint32_t before = out.flags();
    out << reinterpret_cast<const void*>(static_cast<uintptr_t>(0xABCDEF));
    EXPECT_EQ("0xabcdef", text(out.str()));
    EXPECT_EQ(before, out.flags());
}

TEST(StreamFormat, WidthFillAndAdjustApplyToOneWrite)
{
    EXPECT_EQ("***ab", format([](ostream& o) { o << setw(5) << setfill('*') << "ab"; }));
    EXPECT_EQ("ab***", format([](ostream& o) { o << setfill('*') << left << setw(5) << "ab"; }));
    // The width covers the first text only: 5 - 2 gives three stars, and the second "ab" follows
    // without padding.
    EXPECT_EQ("***abab", format([](ostream& o) {
                  o << setfill('*') << setw(5) << "ab"
                    << "ab";
              }));
    EXPECT_EQ("abcdef", format([](ostream& o) { o << setw(3) << "abcdef"; }));
    EXPECT_EQ("   42", format([](ostream& o) { o << setw(5) << 42; }));
    EXPECT_EQ("x    |    y", format([](ostream& o) { o << left << setw(5) << 'x' << '|' << setw(5) << 'y'; }));
    // The base prefix is a formatted write of its own and takes the width.
    EXPECT_EQ("    0xff", format([](ostream& o) { o << setw(6) << hex << showbase << 255; }));

    ostringstream out;
    out << left << setw(4) << "a";
    // A write resets the width and also turns the adjustment back to right, so left has to be set
    // again for each padded write. This is why 'y' in the case above is padded on its left
    // although left was given earlier.
    EXPECT_EQ(0, out.width());
    EXPECT_EQ(static_cast<uint32_t>(ios::right), out.flags() & ios::adjustfield);
}

TEST(StreamFormat, TextsStringsAndViews)
{
    string s("str");
    // The view is cut to its length of 4, so "viewed" prints as "view".
    EXPECT_EQ("str|view|c", format([&](ostream& o) { o << s << '|' << textref("viewed", 4) << '|' << "c"; }));
    EXPECT_EQ("", format([](ostream& o) { o << static_cast<const char*>(nullptr); }));
}

TEST(StringStream, CharactersOneAtATime)
{
    ostringstream out;
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        char c = static_cast<char>('a' + i % 26);
        out.put(c);
        expected += c;
    }
    // The length alone would miss a wrong or misplaced character, so the whole text is compared as
    // well.
    string got = out.str();
    EXPECT_EQ(100u, got.length());
    EXPECT_EQ(expected, text(got));
    EXPECT_TRUE(out.good());
}

TEST(StringStream, InitialTextAndModes)
{
    // Out mode writes over the initial text; at-end appends to it.
    ostringstream over(string("abc"));
    EXPECT_EQ("", text(over.str()));
    over << "X";
    EXPECT_EQ("X", text(over.str()));
    ostringstream appended(string("abc"), ios::ate);
    appended << "def";
    EXPECT_EQ("abcdef", text(appended.str()));

    stringbuf in(string("hello"), ios::in);
    EXPECT_EQ("hello", text(in.str()));
    EXPECT_EQ('h', in.sbumpc());
    EXPECT_EQ('e', in.sgetc());
    EXPECT_EQ('l', in.snextc());
    // After snextc the read position is on the first 'l', with "llo" still to read, so in_avail
    // answers 3.
    EXPECT_EQ(2, in.in_avail() - 1);
    EXPECT_EQ('e', in.sungetc());
    EXPECT_EQ(-1, in.sputc('x')); // no put area in in mode
}

TEST(StringStream, CopiesAnotherBuffer)
{
    stringbuf source(string("copied through the buffer"), ios::in);
    ostringstream out;
    // Writing a buffer pointer copies the characters by reading them out of the source, which is
    // therefore at its end afterwards.
    out << "[" << &source << "]";
    EXPECT_EQ("[copied through the buffer]", text(out.str()));
    EXPECT_EQ(-1, source.sgetc());
}

TEST(StreamState, FailuresSilenceTheStream)
{
    ostream none(nullptr);
    EXPECT_TRUE(none.bad());
    none << "ignored" << 5 << endl;
    // With no buffer behind the stream, clear() cannot make it good: the bad state remains.
    none.clear();
    EXPECT_TRUE(none.bad());

    // String buffers cannot seek.
    ostringstream out;
    EXPECT_EQ(-1, out.tellp());
    // The refused seek sets the fail state but not the bad state.
    out.seekp(3);
    EXPECT_TRUE(out.fail());
    EXPECT_FALSE(out.bad());
}

TEST(StreamState, UserWords)
{
    int a = ios::xalloc();
    int b = ios::xalloc();
    EXPECT_EQ(a + 1, b);
    ostringstream out;
    out.iword(1) = 11;
    out.iword(5) = 55;
    EXPECT_EQ(11u, out.iword(1));
    EXPECT_EQ(55u, out.iword(5));
    // Slots that were not written read as zero, whether they lie between used ones or before them.
    EXPECT_EQ(0u, out.iword(3));
    EXPECT_EQ(0u, out.iword(0));
}

// Records every console write instead of making it.
struct Writes {
    // Static because consolebuf is given a plain function, which carries no object to record into.
    static std::vector<std::string> seen;
    static bool fail;
    static bool record(PlatformStream stream, const void* data, uint32_t length)
    {
        EXPECT_EQ(PLATFORM_STDOUT, stream);
        seen.push_back(std::string(static_cast<const char*>(data), length));
        return !fail;
    }
};
std::vector<std::string> Writes::seen;
bool Writes::fail = false;

TEST(ConsoleLog, LinesLeaveInOneWriteUpTo255Bytes)
{
    struct Case {
        uint32_t length; // without the newline
        // Expected write sizes with the newline counted. A line of 255 characters makes 256 bytes
        // and still leaves whole; 300 makes 301, split into 256 and 45; 600 makes 601, split into
        // 256, 256 and 89.
        std::vector<size_t> writes;
    } cases[] = {
        {0, {1}}, {10, {11}}, {254, {255}}, {255, {256}}, {300, {256, 45}}, {600, {256, 256, 89}},
    };
    for (const Case& c : cases) {
        Writes::seen.clear();
        Writes::fail = false;
        consolebuf buffer(-11, Writes::record);
        ostream log(&buffer);
        std::string line(c.length, 'x');
        for (uint32_t i = 0; i < c.length; ++i)
            line[i] = static_cast<char>('a' + i % 26);
        log << line.c_str();
        log << endl;
        std::vector<size_t> sizes;
        std::string joined;
        for (const std::string& w : Writes::seen) {
            sizes.push_back(w.size());
            joined += w;
        }
        EXPECT_EQ(c.writes, sizes) << c.length;
        EXPECT_EQ(line + "\n", joined);
    }
}

TEST(ConsoleLog, FailedWriteSilencesTheStream)
{
    Writes::seen.clear();
    Writes::fail = true;
    consolebuf buffer(-11, Writes::record);
    ostream log(&buffer);
    log << "first line" << endl;
    // The failed write is still recorded, so the count is one. It must stay at one below, even for
    // a text of 600 characters, which is too long to leave in a single write.
    EXPECT_EQ(1u, Writes::seen.size());
    EXPECT_TRUE(log.bad());
    log << "second line" << 42 << endl;
    log.flush();
    log << std::string(600, 'y').c_str() << endl;
    EXPECT_EQ(1u, Writes::seen.size());
    // The flag is shared by every test that records, so it is put back.
    Writes::fail = false;
}

TEST(ConsoleLog, GlobalStreamsAreReady)
{
    EXPECT_TRUE(logStream.good());
    EXPECT_TRUE(errorStream.good());
    EXPECT_EQ(static_cast<uint32_t>(ios::dec), logStream.flags());
#ifndef _WIN32
    ::testing::internal::CaptureStdout();
    // Capturing works because the log stream ends up on the process's standard output; endl pushes
    // the line out before the capture is read.
    logStream << "log line " << 7 << endl;
    EXPECT_EQ("log line 7\n", ::testing::internal::GetCapturedStdout());
#endif
}

} // namespace

/*
 * Checks the byte layout of file drop lists in both directions. Lists made from names are compared
 * byte for byte and read back, then hand-built blocks exercise the reader: short, unterminated,
 * wide or with an unusual offset. The blocks are a 20-byte header followed by names, so the tests
 * change one header byte or the tail to get each case.
 */
#include "app/files/file_drop_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies by length, since the block is full of NULs and a C string conversion would stop at the
// second byte.
std::string bytesOf(const string& s) { return std::string(s.data(), s.length()); }

vector<string> paths(std::initializer_list<const char*> names)
{
    vector<string> v;
    for (const char* n : names)
        v.push_back(string(n));
    return v;
}

// The first four bytes are the little-endian offset of the names, 0x14 = 20, right behind the
// header. The last four are the wide flag, 0 here. The explicit length keeps the embedded NULs.
const std::string HEADER_ANSI("\x14\0\0\0"
                              "\0\0\0\0"
                              "\0\0\0\0"
                              "\0\0\0\0"
                              "\0\0\0\0",
                              20);
const std::string HEADER_WIDE("\x14\0\0\0"
                              "\0\0\0\0"
                              "\0\0\0\0"
                              "\0\0\0\0"
                              "\x01\0\0\0",
                              20);

// Runs the reader on exactly the block's bytes and converts the names to standard types for
// comparison. Names are copied by length, so a stray NUL inside one would show up.
FileDropReadResult read(const std::string& block, std::vector<std::string>& out, uint32_t& skipped)
{
    vector<string> got;
    FileDropReadResult r = readFileDropList(reinterpret_cast<const unsigned char*>(block.data()),
                                            static_cast<uint32_t>(block.size()), got, skipped);
    out.clear();
    for (uint32_t i = 0; i < got.size(); ++i)
        out.push_back(std::string(got[i].data(), got[i].length()));
    return r;
}

TEST(FileDropList, MadeBlockHasTheHeaderEachNameWithItsNulAndAFinalNul)
{
    EXPECT_EQ(bytesOf(makeFileDropList(paths({"C:\\t\\wb1\\a.txt", "C:\\t\\wb1\\dir"}))),
              HEADER_ANSI + std::string("C:\\t\\wb1\\a.txt\0C:\\t\\wb1\\dir\0\0", 29));
    EXPECT_EQ(bytesOf(makeFileDropList(vector<string>())), HEADER_ANSI + std::string("\0", 1));
}

TEST(FileDropList, ReadingGivesBackWhatWasMade)
{
    vector<string> in = paths({"C:\\a", "C:\\folder\\b c.bin", "x"});
    string made = makeFileDropList(in);
    std::vector<std::string> out;
    // Starts at 9 so that the check for 0 proves the reader sets it.
    uint32_t skipped = 9;
    ASSERT_EQ(read(bytesOf(made), out, skipped), FILE_DROP_OK);
    EXPECT_EQ(out, (std::vector<std::string>{"C:\\a", "C:\\folder\\b c.bin", "x"}));
    EXPECT_EQ(skipped, 0u);
}

TEST(FileDropList, ReadingRefusesBlocksItCannotBound)
{
    // An offset of 0x10 = 16 falls inside the 20-byte header, and 0x40 = 64 lies past the 23-byte
    // block. An offset equal to the block size is accepted as an offset, but no list end follows
    // it.
    struct Case {
        const char* what;
        std::string block;
        FileDropReadResult expected;
    } cases[] = {
        {"empty", std::string(), FILE_DROP_SHORT},
        {"header cut", HEADER_ANSI.substr(0, 19), FILE_DROP_SHORT},
        {"header only", HEADER_ANSI, FILE_DROP_UNTERMINATED},
        {"name without NUL", HEADER_ANSI + "C:\\a", FILE_DROP_UNTERMINATED},
        {"list without final NUL", HEADER_ANSI + std::string("C:\\a\0", 5), FILE_DROP_UNTERMINATED},
        {"offset inside header", std::string("\x10", 1) + HEADER_ANSI.substr(1) + std::string("a\0\0", 3),
         FILE_DROP_BAD_OFFSET},
        {"offset past the end", std::string("\x40", 1) + HEADER_ANSI.substr(1) + std::string("a\0\0", 3),
         FILE_DROP_BAD_OFFSET},
        {"wide, odd byte at the end", HEADER_WIDE + std::string("a\0\0", 3), FILE_DROP_UNTERMINATED},
        {"wide, name without end", HEADER_WIDE + std::string("a\0b\0", 4), FILE_DROP_UNTERMINATED},
        {"offset at the end", std::string("\x14", 1) + HEADER_ANSI.substr(1), FILE_DROP_UNTERMINATED},
        {"empty list", HEADER_ANSI + std::string("\0", 1), FILE_DROP_OK},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out{"stale"};
        uint32_t skipped = 0;
        EXPECT_EQ(read(c.block, out, skipped), c.expected) << c.what;
        // A refused block yields no names at all, even when a complete one came before the missing
        // final NUL.
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

TEST(FileDropList, WideNamesAreReadAndNonAsciiOnesSkipped)
{
    // "C:\a", "C:\<e-acute>", "b" in UTF-16 little-endian, then the end.
    std::string block = HEADER_WIDE + std::string("C\0:\0\\\0a\0\0\0"
                                                  "C\0:\0\\\0\xe9\0\0\0"
                                                  "b\0\0\0"
                                                  "\0\0",
                                                  26);
    std::vector<std::string> out;
    uint32_t skipped = 0;
    ASSERT_EQ(read(block, out, skipped), FILE_DROP_OK);
    // The skipped name does not end the list: "b" after it is still read, and the skip is only
    // counted.
    EXPECT_EQ(out, (std::vector<std::string>{"C:\\a", "b"}));
    EXPECT_EQ(skipped, 1u);
}

TEST(FileDropList, NamesMayStartAfterAGapPastTheHeader)
{
    // Offset 0x18 = 24 steps over the header and four filler bytes. A reader that assumed 20 would
    // return a name starting with "zzzz".
    std::string block = std::string("\x18", 1) + HEADER_ANSI.substr(1) + std::string("zzzzC:\\x\0\0", 10);
    std::vector<std::string> out;
    uint32_t skipped = 0;
    ASSERT_EQ(read(block, out, skipped), FILE_DROP_OK);
    EXPECT_EQ(out, (std::vector<std::string>{"C:\\x"}));
}

} // namespace

// Keys, pastes and the selection's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/terminal/terminal_keys.h"
#include "api/terminal/terminal_selection.h"
#include "tests/terminal/screen_fixture.h"
#include "tests/support/std_text.h"

namespace {

TEST(TerminalKeys, BothCursorModes)
{
    struct KeyCase {
        uint32_t key;
        const char* normal;
        const char* application;
    };
    // Application mode changes just the arrows here, from ESC [ to ESC O; F1 and F4 use ESC O in
    // both modes. The number for F5 is 15 and for F6 17, so the codes do not simply follow the key
    // numbers. Insert and the key after F10 give no bytes.
    const KeyCase cases[] = {
        {TERMINAL_KEY_UP, "\x1b[A", "\x1bOA"},
        {TERMINAL_KEY_DOWN, "\x1b[B", "\x1bOB"},
        {TERMINAL_KEY_RIGHT, "\x1b[C", "\x1bOC"},
        {TERMINAL_KEY_LEFT, "\x1b[D", "\x1bOD"},
        {TERMINAL_KEY_F1, "\x1bOP", "\x1bOP"},
        {TERMINAL_KEY_F1 + 3, "\x1bOS", "\x1bOS"},
        {TERMINAL_KEY_F1 + 4, "\x1b[15~", "\x1b[15~"},
        {TERMINAL_KEY_F1 + 5, "\x1b[17~", "\x1b[17~"},
        {TERMINAL_KEY_F10, "\x1b[21~", "\x1b[21~"},
        {TERMINAL_KEY_HOME, "\x1b[1~", "\x1b[1~"},
        {TERMINAL_KEY_END, "\x1b[4~", "\x1b[4~"},
        {TERMINAL_KEY_PAGE_UP, "\x1b[5~", "\x1b[5~"},
        {TERMINAL_KEY_PAGE_DOWN, "\x1b[6~", "\x1b[6~"},
        {TERMINAL_KEY_DELETE, "\x1b[3~", "\x1b[3~"},
        {TERMINAL_KEY_INSERT, "", ""},
        {TERMINAL_KEY_F10 + 1, "", ""},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(text(terminalKeyBytes(c.key, false)), c.normal) << c.key;
        EXPECT_EQ(text(terminalKeyBytes(c.key, true)), c.application) << c.key;
    }
}

TEST(TerminalKeys, ApplicationModeFollowsTheDevice)
{
    ScreenFixture f;
    f.feed("\x1b[?1h");
    EXPECT_TRUE(f.screen->isApplicationCursorKeys());
    f.feed("\x1b[?1l");
    EXPECT_FALSE(f.screen->isApplicationCursorKeys());
}

TEST(TerminalPaste, Blocks)
{
    struct PasteCase {
        std::string text;
        std::vector<size_t> sizes;
    };
    std::string big(40000, 'p');
    std::string withNul = std::string(100, 'a') + '\0' + std::string(50000, 'b');
    // A paste of 32767 bytes stays whole, while one of 32768 is cut into blocks of 16384; 40000
    // bytes give 16384 + 16384 + 7232. A NUL ends the text: the 100 letters before it make one
    // block, and a leading NUL leaves none.
    const PasteCase cases[] = {
        {big, {16384, 16384, 7232}},
        {std::string(32767, 'x'), {32767}},
        {std::string(32768, 'x'), {16384, 16384}},
        {"", {}},
        {withNul, {100}},
        {std::string("\0abc", 4), {}},
    };
    for (const PasteCase& c : cases) {
        vector<string> blocks = pasteBlocks(c.text.data(), static_cast<uint32_t>(c.text.size()));
        std::vector<size_t> sizes;
        std::string joined;
        for (uint32_t i = 0; i < blocks.size(); ++i) {
            sizes.push_back(blocks[i].length());
            joined += text(blocks[i]);
        }
        EXPECT_EQ(sizes, c.sizes) << c.text.size();
        // Comparing a prefix of the joined length allows for text cut at a NUL; missing bytes are
        // caught by the sizes above.
        EXPECT_EQ(joined, c.text.substr(0, joined.size()));
    }
}

std::u16string u16(const vector<uint16_t>& v) { return std::u16string(v.begin(), v.end()); }

TEST(TerminalSelection, WordUnderTheMouse)
{
    ScreenFixture f;
    f.feed("x abc y");
    CellPos start{9, 9}, end{9, 9};
    // No word is found on the space at column 1, past the end of the text, or on a line that was
    // not written.
    EXPECT_FALSE(terminalWordAt(*f.screen, CellPos{1, 0}, start, end));
    EXPECT_FALSE(terminalWordAt(*f.screen, CellPos{40, 0}, start, end));
    EXPECT_FALSE(terminalWordAt(*f.screen, CellPos{0, 5}, start, end));
    ASSERT_TRUE(terminalWordAt(*f.screen, CellPos{3, 0}, start, end));
    // The letters of "abc" fill columns 2 to 4, and the end is one past the last of them, so 5.
    EXPECT_EQ(start, (CellPos{2, 0}));
    EXPECT_EQ(end, (CellPos{5, 0}));
    EXPECT_EQ(u16(terminalRangeText(*f.screen, start, end)), u"abc");
}

TEST(TerminalSelection, RangeText)
{
    ScreenFixture f;
    f.feed("first\r\nsecond\r\n\x0elqk\x0f");
    struct RangeCase {
        CellPos start, end;
        std::u16string text;
    };
    // The end cell is not part of the range, and a line whose end is passed adds CR LF: 2,0 to 3,1
    // gives "rst", the break and "sec". An end at column 40 takes the break of its line too. A
    // start after the end is swapped with it, and a start at column 9, past "first", yields no
    // break.
    const RangeCase cases[] = {
        {{1, 0}, {3, 0}, u"ir"},
        {{2, 0}, {3, 1}, u"rst\r\nsec"},
        {{2, 0}, {40, 1}, u"rst\r\nsecond\r\n"},
        {{0, 0}, {0, 3}, u"first\r\nsecond\r\n\u250c\u2500\u2510\r\n"},
        {{3, 1}, {1, 0}, u"irst\r\nsec"},
        {{9, 0}, {2, 1}, u"se"},
    };
    for (const RangeCase& c : cases)
        EXPECT_EQ(u16(terminalRangeText(*f.screen, c.start, c.end)), c.text)
            << c.start.column << "," << c.start.line << " " << c.end.column << "," << c.end.line;
}

TEST(TerminalSelection, AsciiTextStandsInForLineDrawing)
{
    ScreenFixture f;
    f.feed("\x0elqkx\x0f a\xb0");
    vector<uint16_t> range = terminalRangeText(*f.screen, CellPos{0, 0}, CellPos{0, 1});
    EXPECT_EQ(text(terminalAsciiText(range)), "+-+| a \r\n");
}

} // namespace

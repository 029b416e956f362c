// The screen model fed bytes, checked against its dump and its replies.
#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "tests/terminal/screen_fixture.h"

namespace {

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// 24 numbered lines L0..L23, the cursor left on the last one.
std::string numberedScreen()
{
    std::string s;
    for (int i = 0; i < 24; ++i) {
        // The break goes between the lines and not after the last, so the 24 lines fill rows 0 to
        // 23 and nothing scrolls out.
        if (i)
            s += "\r\n";
        s += "L" + std::to_string(i);
    }
    return s;
}

// One run of ScreenDump: the input goes to a new screen in a single feed, then the dump is
// searched. The strings are plain substrings and their order is not checked, so a bar at both
// ends, as in "|ab|", is what ties down the whole text of a line; "ab" alone would match "abc"
// too.
struct DumpCase {
    const char* name;
    std::string input;
    std::vector<std::string> expected; // each must appear in the dump
    std::vector<std::string> absent;   // none may appear
};

// GoogleTest finds PrintTo by argument lookup and shows a failing case by its name instead of as
// raw bytes.
void PrintTo(const DumpCase& c, std::ostream* os) { *os << c.name; }

class ScreenDump : public testing::TestWithParam<DumpCase> {};

TEST_P(ScreenDump, ShowsTheExpectedScreen)
{
    ScreenFixture f;
    f.feed(GetParam().input);
    std::string dump = f.dump();
    for (const std::string& e : GetParam().expected)
        EXPECT_NE(dump.find(e), std::string::npos) << "missing: " << e << "\nin:\n" << dump;
    for (const std::string& a : GetParam().absent)
        EXPECT_EQ(dump.find(a), std::string::npos) << "present: " << a << "\nin:\n" << dump;
}

const std::string A80(80, 'a');
// A full 80-column row of E, which the decaln case looks for on the screen.
const std::string E80(80, 'E');

// The dump counts from 0, column first, and the sequences from 1, row first: ESC[5;5H and one line
// up give "cursor 4,3", and ESC[5;10r gives "region 4-9". In an attr word the second hex digit is
// the background, f when none is set, the third the foreground, and the last holds flags: bold is
// 1, underline 2, reverse 8. So 1;31;44 gives 0411 and 35 alone gives 0f50. Runs with the plain
// 0f00 are not listed, which the absent "attr 1-1" relies on.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ScreenDump,
    testing::Values(
        // Wrapping: the 80th byte leaves the wrap pending, a LF keeps it.
        DumpCase{"pending_wrap", A80, {"cursor 79,0 wrap", "|" + A80 + "|"}, {}},
        DumpCase{"wrap_on_81st", A80 + "b", {"cursor 1,1 attr", "|b|"}, {"wrap"}},
        DumpCase{"wrap_survives_lf", A80 + "\nb", {"cursor 1,2 attr", "|" + A80 + "|\n||\n|b|\n"}, {}},
        DumpCase{"bs_clears_wrap", A80 + "\bx", {"cursor 79,0 attr", "|" + std::string(78, 'a') + "xa|"}, {}},
        DumpCase{"tab_stops",
                 "\tx\t\t\t\t\t\t\t\t\ty",
                 {"|        x" + std::string(70, ' ') + "y|", "cursor 79,0 wrap"},
                 {}},
        DumpCase{"high_bytes_are_spaces",
                 "a\x80\xff"
                 "b",
                 {"|a  b|"},
                 {}},
        // Cursor moves: an explicit 0 is used as 0.
        DumpCase{"cuu_zero_stays", "\x1b[5;5H\x1b[0A", {"cursor 4,4 "}, {}},
        DumpCase{"cuu_default_one", "\x1b[5;5H\x1b[A", {"cursor 4,3 "}, {}},
        DumpCase{"cup_clamped", "\x1b[99;999H", {"cursor 79,23 "}, {}},
        DumpCase{"parameters_saturate", "\x1b[99999999999999999999B\x1b[4294967297C", {"cursor 79,23 "}, {}},
        DumpCase{"cub_saturated_stays_on_screen", "\x1b[10;10H\x1b[99999999999D\x1b[99999999999A", {"cursor 0,0 "}, {}},
        // Erasing.
        DumpCase{"el_to_end", "abcdef\x1b[1;3H\x1b[K", {"|ab|"}, {}},
        DumpCase{"el_to_cursor_keeps_cursor_cell", "abcdef\x1b[1;3H\x1b[1K", {"|  cdef|"}, {}},
        DumpCase{"el_whole_line", "abcdef\x1b[2K", {"lines 1\n||\n"}, {"abc"}},
        DumpCase{"ed_below", numberedScreen() + "\x1b[3;2H\x1b[J", {"|L0|\n|L1|\n|L|\n", "lines 3\n"}, {"L3"}},
        DumpCase{"ed_above", numberedScreen() + "\x1b[3;3H\x1b[1J", {"||\n||\n|  |\n|L3|"}, {"L1|"}},
        DumpCase{"ed_all", numberedScreen() + "\x1b[2J", {"lines 0\n", "cursor 3,23 "}, {"L"}},
        DumpCase{"dch_inside", "abcdef\x1b[1;2H\x1b[2P", {"|adef|"}, {}},
        DumpCase{"dch_to_end_keeps_length", "abc\x1b[31mdef\x1b[1;5H\x1b[9P", {"|abcd  |", "attr 3-5 0f10"}, {}},
        // Insert mode inserts and cuts at the column count.
        DumpCase{"insert_mode", "abcdef\x1b[1;2H\x1b[4hX", {"|aXbcdef|", "insert 1"}, {}},
        DumpCase{"insert_mode_cuts", A80 + "\x1b[1;1H\x1b[4hX", {"|X" + std::string(79, 'a') + "|"}, {}},
        DumpCase{"insert_mode_off", "abc\x1b[4h\x1b[4l\x1b[1;1HX", {"|Xbc|", "insert 0"}, {}},
        // Graphic rendition.
        DumpCase{"sgr_colours", "\x1b[1;31;44mx\x1b[0my", {"|xy|", "attr 0-0 0411"}, {"attr 1-1"}},
        DumpCase{
            "sgr_reverse_underline", "\x1b[7mx\x1b[27;4my\x1b[24mz", {"attr 0-0 0f08", "attr 1-1 0f02"}, {"attr 2-2"}},
        DumpCase{"sgr_bright_and_39_49", "\x1b[21;33;42mx\x1b[39;49my", {"attr 0-0 0234", "attr 1-1 0f04"}, {}},
        DumpCase{"sgr_empty_resets", "\x1b[35mx\x1b[my", {"attr 0-0 0f50"}, {"attr 1-1"}},
        // DEC special graphics through SO/SI and the designators.
        DumpCase{"so_prints_g1_graphics", "\x0eq\x0fq", {"|\\u2500q|"}, {}},
        DumpCase{"g0_graphics", "\x1b(0lqk\x1b(Bq", {"|\\u250c\\u2500\\u2510q|"}, {}},
        DumpCase{"g1_ascii", "\x1b)B\x0eq", {"|q|", "g1 ascii"}, {}},
        DumpCase{"graphics_below_0x60_unchanged", "\x1b(0A_", {"|A_|"}, {}},
        // Scroll regions.
        DumpCase{"region_scrolls_inside",
                 numberedScreen() + "\x1b[5;10r\x1b[10;1H\n",
                 {"|L3|\n|L5|\n|L6|\n|L7|\n|L8|\n|L9|\n||\n|L10|", "scrollback 0 ", "region 4-9"},
                 {"L4|"}},
        DumpCase{"lf_below_region_scrolls_nothing",
                 numberedScreen() + "\x1b[5;10r\x1b[24;1H\n",
                 {"cursor 0,23 ", "|L0|\n", "|L23|\n", "scrollback 0 "},
                 {}},
        DumpCase{"inverted_region_ignored", "\x1b[10;5r", {"region 0-23"}, {}},
        DumpCase{"region_below_screen_ignored", "\x1b[30;40r", {"region 0-23"}, {}},
        DumpCase{"region_bottom_clamped", "\x1b[3;99r", {"region 2-23"}, {}},
        DumpCase{"one_line_region_ignored", "\x1b[5;5r", {"region 0-23"}, {}},
        DumpCase{"reverse_index_at_top",
                 numberedScreen() + "\x1b[1;1H\x1bM",
                 {"scrollback 0 lines 24\n||\n|L0|\n|L1|\n", "|L22|\n"},
                 {"L23"}},
        DumpCase{"reverse_index_in_region",
                 numberedScreen() + "\x1b[3;5r\x1b[3;1H\x1bM",
                 {"|L1|\n||\n|L2|\n|L3|\n|L5|"},
                 {"L4|"}},
        DumpCase{"esc_e_next_line",
                 "abc\x1b"
                 "Ex",
                 {"|abc|\n|x|", "cursor 1,1 "},
                 {}},
        // DECALN, save and restore, reset.
        DumpCase{"decaln", "xyz\x1b#8", {"|" + E80 + "|", "lines 24\n"}, {"xyz"}},
        DumpCase{"save_restore",
                 "\x1b[3;4H\x1b[32m\x1b(0\x1b"
                 "7\x1b[10;10H\x1b[0m\x1b(B\x1b"
                 "8q",
                 {"cursor 4,2 attr 0f20", "|   \\u2500|"},
                 {}},
        DumpCase{"reset",
                 "\x1b[31mabc\r\n\x1b(0\x1b"
                 "c",
                 {"cursor 0,0 attr 0f00", "g0 ascii g1 graphics", "lines 0\n"},
                 {"abc"}},
        DumpCase{"reset_keeps_modes_and_region",
                 "\x1b[4h\x1b[?1h\x1b[3;9r\x1b"
                 "c",
                 {"insert 1 appcursor 1", "region 2-8"},
                 {}},
        // The parser: ESC restarts a sequence, CAN and SUB abandon it, a
        // private marker it does not read is ignored.
        DumpCase{"esc_restarts_sequence", "abcdef\x1b[3\x1b[D", {"cursor 5,0 "}, {}},
        DumpCase{"can_abandons",
                 "ab\x1b[3\x18"
                 "D",
                 {"|abD|"},
                 {}},
        DumpCase{"sub_abandons_escape",
                 "ab\x1b(\x1a"
                 "0q",
                 {"|ab0q|", "g0 ascii"},
                 {}},
        DumpCase{"controls_act_inside_sequence", "ab\x1b[\r2C", {"cursor 2,0 "}, {}},
        DumpCase{"private_marker_ignored", "abc\x1b[?2J\x1b[>1;2m", {"|abc|", "cursor 3,0 attr 0f00"}, {}},
        DumpCase{"intermediate_ignored", "abc\x1b[2 q", {"|abc|"}, {}},
        DumpCase{"empty_parameters", "\x1b[;5H", {"cursor 4,0 "}, {}},
        DumpCase{"unknown_escape_ignored", "a\x1bQb", {"|ab|"}, {}}));

TEST(TerminalScreen, LongSequenceIsLoggedAndPrinted)
{
    ScreenFixture f;
    LogCapture log;
    // The sequence has no final byte, so nothing but the length limit can end it. The text is 131
    // bytes with ESC and the bracket.
    f.feed("\x1b[" + std::string(129, '1'));
    EXPECT_TRUE(log.contains("ERROR: too big ESC sequence"));
    // The digits are not lost but printed once the sequence is given up: 80 fill the first line
    // and the other 49 wrap to the next.
    EXPECT_EQ(f.lineText(0), std::string(80, '1'));
    EXPECT_EQ(f.lineText(1), std::string(49, '1'));
    // The parser is back in its normal state.
    f.feed("\x1b[H\x1b[2Jok");
    // The clear and the new text work as usual, so nothing of the abandoned sequence is left in
    // the parser.
    EXPECT_EQ(f.lineText(0), "ok");
}

TEST(TerminalScreen, UnknownThingsAreLogged)
{
    struct LogCase {
        const char* input;
        const char* line;
    };
    // The log line repeats the sequence with its parameters and marker, as in "5z" or ">c". For
    // modes it gives the number and says whether it was to be enabled or disabled, and private
    // modes are named as such; mode 3 has a message of its own.
    const LogCase cases[] = {
        {"\x01", "unknown ctrl 1"},
        {"\x1bQ", "unknown ESC Q"},
        {"\x1b[5z", "unknown ESC[ 5z"},
        {"\x1b[>c", "unknown ESC[ >c"},
        {"\x1b[7h", "don't know how to enable mode 7"},
        {"\x1b[7l", "don't know how to disable mode 7"},
        {"\x1b[?25h", "don't know how to enable private mode 25"},
        {"\x1b[?25l", "don't know how to disable private mode 25"},
        {"\x1b[?3h", "WARNING: 132 mode is not implemented"},
    };
    for (const LogCase& c : cases) {
        ScreenFixture f;
        LogCapture log;
        f.feed(c.input);
        // Adding 1 skips the control byte or ESC at the front, so the failure message stays
        // printable; for the input "\x01" that leaves an empty string.
        EXPECT_TRUE(log.contains(c.line)) << c.input + 1 << " logged: " << log.text();
        // None of these may be answered. ESC[>c is the telling case, since the same request
        // without the marker does get a reply.
        EXPECT_TRUE(f.replies->replies.empty());
    }
}

TEST(TerminalScreen, Reports)
{
    struct ReportCase {
        std::string input;
        std::vector<std::string> replies;
    };
    // The position reply counts from 1, row first, so it repeats the numbers ESC[4;11H was given,
    // and the form with ? puts the marker in its reply as well. The request c is answered with no
    // parameter or 0, but not with 1 or behind the marker >. Two requests in one feed give two
    // separate events, in the order asked.
    const ReportCase cases[] = {
        {"\x1b[c", {"\x1b[?1;2c"}},
        {"\x1b[0c", {"\x1b[?1;2c"}},
        {"\x1b[1c", {}},
        {"\x1b[>c", {}},
        {"\x1b[>0c", {}},
        {"\x1bZ", {"\x1b[?1;2c"}},
        {"\x1b[5n", {"\x1b[0n"}},
        {"\x1b[4;11H\x1b[6n", {"\x1b[4;11R"}},
        {"\x1b[4;11H\x1b[?6n", {"\x1b[?4;11R"}},
        {"\x1b[?5n", {}},
        {"\x1b[c\x1b[6n", {"\x1b[?1;2c", "\x1b[1;1R"}},
    };
    for (const ReportCase& c : cases) {
        ScreenFixture f;
        f.feed(c.input);
        EXPECT_EQ(f.replies->replies, c.replies) << c.input.substr(1);
    }
}

TEST(TerminalScreen, ScrollbackKeepsTheNewest976Lines)
{
    ScreenFixture f;
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    f.feed(text);
    EXPECT_EQ(f.screen->getScrollbackLines(), 976u);
    EXPECT_EQ(f.screen->getLineCount(), 1000u);
    EXPECT_EQ(f.lineText(0), "line 1001");
    // Index 975 is the last scrollback line and 976 the first one on the screen, so the numbers
    // must run on across the join.
    EXPECT_EQ(f.lineText(975), "line 1976");
    EXPECT_EQ(f.lineText(976), "line 1977");
    EXPECT_EQ(f.lineText(998), "line 1999");
    EXPECT_EQ(f.lineText(999), "");
}

TEST(TerminalScreen, AlternateBufferKeepsNoScrollbackAndLeavesTheMainScreen)
{
    ScreenFixture f;
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "main " + std::to_string(i) + "\r\n";
    f.feed(text);
    std::string before = f.lines();
    // The 30 lines and the empty one after them make 31; 24 fit on the screen, which leaves 7 in
    // the scrollback. The check makes sure there is a scrollback for the alternate buffer to
    // spoil.
    ASSERT_NE(before.find("scrollback 7 "), std::string::npos);

    f.feed("\x1b[?1047h");
    EXPECT_NE(f.dump().find(" alternate "), std::string::npos);
    std::string alt;
    for (int i = 0; i < 100; ++i)
        alt += "alt " + std::to_string(i) + "\r\n";
    f.feed(alt);
    EXPECT_EQ(f.screen->getScrollbackLines(), 0u);
    EXPECT_EQ(f.screen->getLineCount(), 24u);
    // The 100 lines and the empty last one make 101, and only 24 are kept. The first 77, "alt 0"
    // to "alt 76", are gone, so "alt 77" is on top.
    EXPECT_EQ(f.lineText(0), "alt 77");

    f.feed("\x1b[?1047l");
    // The text and scrollback must come back exactly as they were; lines() is used because it
    // leaves out the cursor and the modes.
    EXPECT_EQ(f.lines(), before);
    // Back on the alternate buffer its lines are still there.
    f.feed("\x1b[?47h");
    // The text was written under mode 1047 and is read under mode 47, so both reach the same
    // buffer, and neither leaving nor entering it clears it.
    EXPECT_EQ(f.lineText(0), "alt 77");
}

TEST(TerminalScreen, BellIsToldOncePerBlock)
{
    ScreenFixture f;
    // The listener is told once for a feed that holds a bell, however many there are: 1000 bells
    // raise the count to 1, and the two in the next feed raise it to 2.
    f.feed(std::string(1000, '\a'));
    EXPECT_EQ(f.bells->count, 1);
    f.feed("a\ab\a");
    EXPECT_EQ(f.bells->count, 2);
    f.feed("no bell");
    EXPECT_EQ(f.bells->count, 2);
}

TEST(TerminalScreen, ChangeListenerHearsOfScrollingAndSwitching)
{
    ScreenFixture f;
    Reference<CountingListener> changes = new CountingListener;
    f.screen->setChangeListener(changes);
    f.feed("abc");
    // Text that stays on its line neither scrolls nor switches the buffer, so the listener hears
    // nothing of it.
    EXPECT_EQ(changes->count, 0);
    // The 30 breaks take the cursor from row 0 past row 23 and scroll 7 times, yet one feed makes
    // one event.
    f.feed(repeat("x\r\n", 30));
    EXPECT_EQ(changes->count, 1);
    f.feed("\x1b[?47h");
    EXPECT_EQ(changes->count, 2);
    // The literal is in two parts because c is a hex digit and would be read as part of the escape
    // \x1b.
    f.feed("\x1b"
           "c");
    EXPECT_EQ(changes->count, 3);
}

TEST(TerminalScreen, ChangedCellsCoverWhatMoved)
{
    ScreenFixture f;
    // The length is given by hand and must match the literal: ESC, "[3;5H", "a" and "b" are 8
    // bytes.
    CellRect r = f.screen->feed("\x1b[3;5Hab", 8);
    // The old cursor cell (0,0), the two letters and the new cursor cell.
    EXPECT_EQ(r.left, 0u);
    EXPECT_EQ(r.top, 0u);
    // Right and bottom are one past the last changed cell. ESC[3;5H goes to column 4 of row 2, the
    // letters fill columns 4 and 5, and the cursor ends on column 6, so right is 7 and bottom is
    // 3.
    EXPECT_EQ(r.right, 7u);
    EXPECT_EQ(r.bottom, 3u);
    r = f.screen->feed("\x1b[2J", 4);
    // Clearing the screen reports all of its 80 by 24 cells, not just those that held text.
    EXPECT_EQ(r.right, 80u);
    EXPECT_EQ(r.bottom, 24u);
    // A feed of no bytes must give an empty rectangle, not the one from the feed before.
    r = f.screen->feed("", 0);
    EXPECT_TRUE(r.empty());
}

TEST(TerminalScreen, TinySizesAndResizing)
{
    ScreenFixture f;
    // A size of 0 is raised to 1 both ways, so the cursor has a cell to stand on.
    f.screen->setRows(0);
    f.screen->setColumns(0);
    EXPECT_EQ(f.screen->getRows(), 1u);
    EXPECT_EQ(f.screen->getColumns(), 1u);
    f.feed("abc\r\ndef\x1b[5;5r\x1b[99;99H\x1b[6n");
    // With one cell on the screen each new letter takes its place, so the last one, "f", is what
    // the top line shows.
    EXPECT_EQ(f.lineText(f.screen->getTop()), "f");
    // The region and the position asked for lie far outside the single cell; the cursor is held on
    // it and reported as 1;1.
    EXPECT_EQ(f.replies->replies.back(), "\x1b[1;1R");

    // Growing brings scrollback lines back onto the screen, content at the bottom.
    ScreenFixture g;
    g.feed(numberedScreen());
    g.screen->setRows(10);
    // Cutting 24 rows to 10 moves 24 - 10 = 14 lines, L0 to L13, into the scrollback. The cursor
    // stays on L23, which is now row 9, and L14 is on top.
    EXPECT_EQ(g.screen->getScrollbackLines(), 14u);
    EXPECT_EQ(g.screen->getCursorRow(), 9u);
    EXPECT_EQ(g.lineText(g.screen->getTop()), "L14");
    g.screen->setRows(30);
    // Thirty rows have room for all 24 lines, so the 14 come back, L0 is at index 0 and the cursor
    // is on row 23 again.
    EXPECT_EQ(g.screen->getScrollbackLines(), 0u);
    EXPECT_EQ(g.lineText(0), "L0");
    EXPECT_EQ(g.screen->getCursorRow(), 23u);
    // Shrinking a screen whose output ends above the new bottom keeps the
    // cursor on its line and moves nothing into the scrollback; shrinking
    // below the cursor moves only the lines above it that must go.
    ScreenFixture s;
    s.feed("one\r\ntwo\r\n> ");
    s.screen->setRows(15);
    // The text takes 3 lines with the cursor on row 2, which fits in 15 rows, so no line has to
    // go.
    EXPECT_EQ(s.screen->getScrollbackLines(), 0u);
    EXPECT_EQ(s.screen->getCursorRow(), 2u);
    s.feed("typed");
    EXPECT_EQ(s.lineText(2).substr(0, 7), "> typed");
    s.screen->setRows(2);
    // With 2 rows the cursor's row 2 no longer fits. One line, "one", goes to the scrollback, the
    // cursor moves to row 1 and "two" is on top.
    EXPECT_EQ(s.screen->getScrollbackLines(), 1u);
    EXPECT_EQ(s.screen->getCursorRow(), 1u);
    EXPECT_EQ(s.lineText(s.screen->getTop()), "two");
    // Growing an empty screen leaves the cursor where it is.
    ScreenFixture e;
    e.feed("ab");
    e.screen->setRows(40);
    EXPECT_EQ(e.screen->getCursorRow(), 0u);
    EXPECT_EQ(e.lineText(0), "ab");
    // No region was set on this screen, so its bottom follows the resize: the last of 30 rows,
    // counted from 0, is 29.
    EXPECT_EQ(g.screen->getRegionBottom(), 29);
    g.screen->setColumns(10);
    g.feed("\x1b[1;99H");
    // Column 99 is held at the last of the 10 columns, which is 9 counted from 0.
    EXPECT_EQ(g.screen->getCursorColumn(), 9u);
}

TEST(TerminalScreen, ScrollbackRoomNeverUnderflows)
{
    // More rows than the line limit: the scrollback stays empty.
    ScreenFixture f;
    // The room for scrollback is the line limit less the rows. With the 1000 lines seen above,
    // 1000 - 1200 in unsigned arithmetic would wrap to a huge number instead of leaving no room.
    f.screen->setRows(1200);
    f.feed(repeat("x\r\n", 1500));
    EXPECT_EQ(f.screen->getScrollbackLines(), 0u);
    // Even after 1500 breaks the lines from the top of the screen on may not outnumber its rows.
    EXPECT_LE(f.screen->getLineCount() - f.screen->getTop(), 1200u);
}

// Bytes cut anywhere give the same screen and the same replies.
TEST(TerminalScreen, ChunkedEqualsWhole)
{
    // The text goes through regions, colours, graphics, insert mode, replies, save and restore,
    // the alternate buffer and a sequence too long to be kept, so that cuts fall inside each of
    // them. Some literals are split after \x1b, since a following 7 or 8 would be read as part of
    // the hex escape.
    const std::string text = numberedScreen() + "\x1b[5;10r\x1b[10;1H\n\n\x1b[1;31mred\x1b[0m\x0eqqq\x0f\x1b(0x\x1b(B" +
                             "\x1b[4h\x1b[1;2HINS\x1b[4l\x1b[6n\x1b[c\x1b"
                             "7\x1b[20;20H\x1b"
                             "8\x1b#8\x1b[3P\x1b[1K" +
                             "\x1b[?47hALT\r\n\x1b[?47l\x1b[?1h\x1b[2 q\x1b[>c" + std::string(100, 'z') +
                             // Runs stored eight cells at a time, high bytes among them, beside
                             // the same bytes one at a time.
                             "\x1b[1;33;44m\r\n ab\x80\xff~ cdefgh\xa0\x7fijklmnopq\xc3rstuvwxyz0123456789\x1b[0m" +
                             "\x1b[" + std::string(130, '9') + "\x1bM\x1b[K\x1b[J\a";
    ScreenFixture whole;
    whole.feed(text);
    // Starting at 1 and stopping before the size leaves both parts non-empty, and each place
    // inside a sequence is cut once. The parser must therefore carry its state from one feed to
    // the next.
    for (size_t cut = 1; cut < text.size(); ++cut) {
        ScreenFixture f;
        f.feed(text.substr(0, cut));
        f.feed(text.substr(cut));
        // The assertion ends the test at the first bad cut, which keeps a single fault from
        // printing a dump for every later one.
        ASSERT_EQ(f.dump(), whole.dump()) << "cut at " << cut;
        // The replies are compared entry by entry, so one that is sent twice, split or joined with
        // another fails even if the bytes are the same.
        ASSERT_EQ(f.replies->replies, whole.replies->replies) << "cut at " << cut;
    }
    // One byte a feed cuts at every place at once, which also covers sequences spread over more
    // than two feeds.
    ScreenFixture bytewise;
    for (char c : text)
        bytewise.feed(std::string(1, c));
    EXPECT_EQ(bytewise.dump(), whole.dump());
    EXPECT_EQ(bytewise.replies->replies, whole.replies->replies);
}

} // namespace

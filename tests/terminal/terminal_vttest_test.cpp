// The screen model against vttest, run in a pseudo-terminal of 24 x 80: the
// menus are answered from a script, every screen a test draws is compared
// with its golden dump (tests/data/vttest), and the model's invariants are
// checked after each one. The goldens were reviewed by eye once; where a
// screen needs what the model leaves out, the golden keeps its outcome and
// the reason stands in the table below. ZV_VTTEST_WRITE=1 writes the goldens
// anew from this run; ZV_VTTEST_CAPTURE=<folder> keeps what vttest printed
// for each menu there (the screen fuzzer's seeds come from it).
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/terminal/vttest_run.h"

namespace {

const char* const PUSH = "Push <RETURN>";
const char* const MAIN_MENU = "Enter choice number (0 - 12)";

struct Menu {
    const char* golden;
    // Choices typed from the main menu: each runs screens until `back`
    // shows again.
    std::vector<std::string> choices;
    const char* back;
    // What the model leaves out that some of these screens need; their
    // goldens keep our outcome.
    const char* leftOut;
};

const Menu MENUS[] = {
    {"menu-1-cursor.txt",
     {"1"},
     MAIN_MENU,
     "132 columns: the column switch neither clears the screen nor changes the width, so the autowrap screens "
     "show the frame beneath"},
    {"menu-2-screen.txt",
     {"2"},
     MAIN_MENU,
     "tab stops set and cleared by the program, origin mode, 132 columns, light background (reverse screen), "
     "smooth scrolling"},
    {"menu-3-charsets.txt", {"3"}, MAIN_MENU, "the British set and the alternate ROM sets show as US ASCII"},
    {"menu-6-reports.txt", {"6", "3", "4", "0"}, "Enter choice number (0 - 7)", "none for these two reports"},
    {"menu-8-vt102.txt", {"8"}, MAIN_MENU, "insert and delete line"},
};

std::string goldenPath(const char* name) { return std::string(ZV_TEST_DATA_DIR) + "/vttest/" + name; }

std::string readFile(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The model's promises, whatever vttest sent.
void expectInvariants(const TerminalScreen& s, const std::string& where)
{
    EXPECT_LT(s.getCursorColumn(), s.getColumns()) << where;
    EXPECT_LT(s.getCursorRow(), s.getRows()) << where;
    EXPECT_LE(s.getLineCount() - s.getTop(), s.getRows()) << where;
    EXPECT_LE(s.getMainLineCount(), static_cast<uint32_t>(TerminalScreen::MAIN_LINE_LIMIT)) << where;
    EXPECT_EQ(0u, s.getAlternateTop()) << where;
    EXPECT_LE(s.getSequenceLength(), static_cast<uint32_t>(TerminalScreen::MAX_SEQUENCE)) << where;
}

// Answers each screen of one choice with RETURN until the menu shows again;
// appends every screen's dump.
bool runChoice(VttestRun& run, const std::string& choice, const char* back, std::string& screens, int& count)
{
    run.send(choice + "\r");
    for (int guard = 0; guard < 40; ++guard) {
        bool push = false;
        bool menu = false;
        for (int waited = 0; waited < 100 && !push && !menu; ++waited) {
            // Whichever comes first: a screen waiting for RETURN or the menu.
            push = run.waitFor(PUSH, 100);
            menu = !push && run.screenText().find(back) != std::string::npos && run.waitFor(back, 100);
        }
        if (menu && !push)
            return true;
        if (!push)
            return false;
        ++count;
        std::string where = "screen " + std::to_string(count) + " after choice " + choice;
        expectInvariants(*run.screen.screen, where);
        screens += "=== " + where + "\n" + run.dump();
        run.send("\r");
    }
    return false;
}

TEST(Vttest, ScreensMatchTheirGoldens)
{
    VttestRun probe;
    if (!probe.start())
        GTEST_SKIP() << probe.error;
    bool write = getenv("ZV_VTTEST_WRITE") != nullptr;
    for (const Menu& menu : MENUS) {
        SCOPED_TRACE(menu.golden);
        VttestRun run;
        ASSERT_TRUE(run.start()) << run.error;
        ASSERT_TRUE(run.waitFor(MAIN_MENU)) << run.screenText();
        std::string screens;
        int count = 0;
        for (const std::string& choice : menu.choices) {
            if (choice == "0")
                break;
            ASSERT_TRUE(runChoice(run, choice, menu.back, screens, count)) << "stuck after choice " << choice << ":\n"
                                                                           << run.screenText();
        }
        EXPECT_GT(count, 0) << "no screen waited for RETURN";
        if (const char* capture = getenv("ZV_VTTEST_CAPTURE")) {
            std::ofstream out((std::string(capture) + "/vttest-" + menu.golden).c_str(), std::ios::binary);
            out << run.received;
        }
        if (write) {
            std::ofstream out(goldenPath(menu.golden).c_str(), std::ios::binary);
            out << screens;
            continue;
        }
        std::string golden = readFile(goldenPath(menu.golden));
        ASSERT_FALSE(golden.empty()) << "no golden " << goldenPath(menu.golden);
        if (screens != golden) {
            size_t at = 0;
            while (at < screens.size() && at < golden.size() && screens[at] == golden[at])
                ++at;
            size_t from = golden.rfind("=== ", at);
            ADD_FAILURE() << "differs from the golden at byte " << at << " (left out by design: " << menu.leftOut
                          << ")\n--- golden from its screen:\n"
                          << golden.substr(from == std::string::npos ? 0 : from, 2400) << "\n--- this run:\n"
                          << screens.substr(from == std::string::npos ? 0 : from, 2400);
        }
    }
}

} // namespace

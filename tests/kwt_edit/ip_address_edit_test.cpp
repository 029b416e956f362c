// The IP address edit's tooltip: the address as the system reads the text
// (short forms included), then the host name of a reverse lookup; one lookup
// at a time, and replies matched to their lookup by handle. Tests have no
// DNS, only the hosts file, so the lookups here are of 127.0.0.1.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <string>

#include "kwt/widget/host_lookup.h"
#include "kwt/widget/ip_address_edit.h"
#include "kwt/widget/tooltip.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/win32_emulator.h"

namespace {

// The message-only windows that deliver lookup replies, of this thread.
int lookupWindows()
{
    int n = 0;
    for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, "quendrix_null", nullptr); w;
         w = FindWindowExA(HWND_MESSAGE, w, "quendrix_null", nullptr))
        if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId())
            ++n;
    return n;
}

std::string lastLine(Tooltip* tip)
{
    const vector<string>& lines = tip->getLines();
    return lines.empty() ? std::string() : std::string(lines.back().c_str());
}

// Pumps until the edit has no lookup running (bounded).
void waitForReply(IPAddressEdit* edit)
{
    for (int i = 0; i < 300 && edit->pendingLookup(); ++i)
        pumpFor(10);
}

// Wine answers a lookup on threads of its own. Where 32-bit programs run
// under qemu's user mode, a thread started while others run ends the
// program now and then ("qemu: uncaught target signal 11"), or two of them
// spin for ever; the 64-bit run covers the lookups.
#define SKIP_LOOKUPS_UNDER_EMULATOR()                                                                                  \
    do {                                                                                                               \
        std::string emulator = win32Emulator();                                                                        \
        if (!emulator.empty())                                                                                         \
            GTEST_SKIP() << "under " << emulator << ", which fails the threads that answer lookups";                   \
    } while (0)

class IPAddressEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        board = showBoard();
        edit = static_cast<IPAddressEdit*>(createIPAddressEdit());
        place(board.get(), edit.get(), Rect(Point(20, 20), edit->computeSize(0, 0)));
    }
    void TearDown() override
    {
        board->destroy();
        pumpPending();
        WSACleanup();
    }
    // Asks for the tooltip and realizes it as the tracker would.
    Reference<Tooltip> hover()
    {
        IWindow* w = edit->getTooltipWindow(Point(25, 25));
        Reference<Tooltip> tip(w ? static_cast<Tooltip*>(w) : nullptr);
        if (tip)
            tip->create(nullptr);
        return tip;
    }

    Reference<Board> board;
    Reference<IPAddressEdit> edit;
};

} // namespace

TEST_F(IPAddressEditTest, EightColumnsWide)
{
    Reference<ITextEdit> plain(createTextEdit(false, false, false));
    board->add(plain.get());
    plain->setColumns(8);
    EXPECT_EQ(edit->computeSize(0, 0), plain->computeSize(0, 0));
}

TEST_F(IPAddressEditTest, TooltipShowsTheAddressAsTheSystemReadsIt)
{
    SKIP_LOOKUPS_UNDER_EMULATOR();
    struct Case {
        std::string text;
        const char* tip; // null: no tooltip
        bool lookup;
    };
    // The short and numeric forms as Wine's inet_addr reads them, as Windows does.
    const Case cases[] = {
        {"10.1.1.1", "10.1.1.1", true},
        {"10.1", "10.0.0.1", true},
        {"10.1.2", "10.1.0.2", true},
        {"167772161", "10.0.0.1", true},
        {"0x7f.1", "127.0.0.1", true},
        {"255.255.255.255", "255.255.255.255", false},
        {"0.0.0.0", "0.0.0.0", false},
        {"router.example", nullptr, false},
        {"1.2.3.4.5", nullptr, false},
        {"300.1.1.1", nullptr, false},
        {std::string("1.2.3.4\0tail", 12), nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit->setText(string(c.text.data(), static_cast<uint32_t>(c.text.size())));
        Reference<Tooltip> tip = hover();
        if (!c.tip) {
            EXPECT_EQ(tip.get(), nullptr);
            continue;
        }
        ASSERT_NE(tip.get(), nullptr);
        ASSERT_FALSE(tip->getLines().empty());
        EXPECT_EQ(std::string(tip->getLines()[0].c_str()), c.tip);
        EXPECT_EQ(edit->pendingLookup() != nullptr, c.lookup);
        // The tooltip's going cancels the lookup and drops the tooltip.
        tip->destroy();
        pumpPending();
        EXPECT_EQ(edit->pendingLookup(), nullptr);
        EXPECT_EQ(edit->currentTooltip(), nullptr);
    }
}

TEST_F(IPAddressEditTest, ReverseLookupTurnsTheTipIntoTheHostName)
{
    SKIP_LOOKUPS_UNDER_EMULATOR();
    edit->setText(string("127.0.0.1"));
    Reference<Tooltip> tip = hover();
    ASSERT_NE(tip.get(), nullptr);
    HANDLE first = edit->pendingLookup();
    ASSERT_NE(first, nullptr);
    // Hovering again while it runs: a new tip with the address, no second lookup.
    Reference<Tooltip> again = hover();
    ASSERT_NE(again.get(), nullptr);
    EXPECT_EQ(lastLine(again.get()), "127.0.0.1");
    EXPECT_EQ(edit->pendingLookup(), first);
    // The older tip's going leaves the newer one and its lookup alone (the
    // lookup may have answered already: the hosts file is quick).
    tip->destroy();
    EXPECT_EQ(edit->currentTooltip(), again.get());
    if (edit->pendingLookup()) {
        EXPECT_EQ(edit->pendingLookup(), first);
    }
    waitForReply(edit.get());
    EXPECT_EQ(edit->pendingLookup(), nullptr);
    std::string name = lastLine(again.get());
    EXPECT_NE(name, "127.0.0.1");
    EXPECT_FALSE(name.empty());
    again->destroy();
    pumpPending();
}

TEST_F(IPAddressEditTest, LateReplyOfACancelledLookupTouchesNothingNewer)
{
    SKIP_LOOKUPS_UNDER_EMULATOR();
    unsigned int before = unansweredHostLookups();
    edit->setText(string("127.0.0.1"));
    Reference<Tooltip> cancelled = hover();
    ASSERT_NE(edit->pendingLookup(), nullptr);
    cancelled->destroy();
    EXPECT_EQ(edit->pendingLookup(), nullptr);
    // A newer tooltip and lookup start at once; whatever the cancelled one
    // still delivers must not end the newer lookup or change its tooltip.
    Reference<Tooltip> newer = hover();
    HANDLE second = edit->pendingLookup();
    ASSERT_NE(second, nullptr);
    waitForReply(edit.get());
    EXPECT_EQ(edit->pendingLookup(), nullptr);
    EXPECT_GE(newer->getLines().size(), 2u);
    // Replies that do come free their buffers; a cancel the system honoured
    // leaves at most the cancelled one unanswered.
    pumpFor(300);
    EXPECT_LE(unansweredHostLookups(), before + 1);
    newer->destroy();
    pumpPending();
}

TEST_F(IPAddressEditTest, RepliesAreMatchedByHandle)
{
    string name("unchanged");
    // A handle that is no lookup of ours is refused and changes nothing.
    EXPECT_FALSE(takeHostLookupReply(reinterpret_cast<HANDLE>(0x5151), 0, &name));
    EXPECT_EQ(std::string(name.c_str()), "unchanged");
}

TEST_F(IPAddressEditTest, AnEditReleasedWithACancelledLookupGetsNoReply)
{
    SKIP_LOOKUPS_UNDER_EMULATOR();
    // Never placed, so never destroyed: the edit goes with its last reference
    // while the system may still answer its cancelled lookup.
    unsigned int before = unansweredHostLookups();
    int windows = lookupWindows();
    Reference<IPAddressEdit> loose(static_cast<IPAddressEdit*>(createIPAddressEdit()));
    EXPECT_EQ(lookupWindows(), windows + 1) << "the edit's reply window";
    loose->setText(string("127.0.0.1"));
    IWindow* w = loose->getTooltipWindow(Point(0, 0));
    ASSERT_NE(w, nullptr);
    Reference<Tooltip> tip(static_cast<Tooltip*>(w));
    tip->create(nullptr);
    ASSERT_NE(loose->pendingLookup(), nullptr);
    tip->destroy();
    tip = nullptr;
    loose = nullptr;
    // Its reply window went with it, so a late reply reaches no freed edit.
    EXPECT_EQ(lookupWindows(), windows);
    pumpFor(500);
    EXPECT_LE(unansweredHostLookups(), before + 1);
}

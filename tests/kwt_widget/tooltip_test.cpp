// Tooltips: lines, the hover that asks up the parent chain after a second
// of rest, what takes the tip down, the move onto the tip that is consumed,
// placement inside the monitor, an owner that goes while its tip shows, and
// the status bar's tips through the same tracker.
#include <gtest/gtest.h>

#include "kwt/app/program_instance.h"
#include "kwt/app/pump_filters.h"
#include "kwt/gdi/icon.h"
#include "kwt/menu/toolbar.h"
#include "kwt/status_bar/status_bar.h"
#include "kwt/widget/tooltip.h"
#include "kwt/widget/tooltip_tracker.h"
#include "tests/kwt_widget/widget_board.h"

namespace {

class Tipped : public IWindow {
public:
    explicit Tipped(const char* tip) : tip(tip) {}
    void realize(IWindow* parent) override { createLightweight(parent); }
    IWindow* getTooltipWindow(const Point& p) override
    {
        asked.push_back(p);
        return tip ? createTooltip(string(tip)) : nullptr;
    }
    const char* tip;
    std::vector<Point> asked;
};

std::string linesOf(Tooltip* t)
{
    std::string all;
    if (!t)
        return "<none>";
    for (uint32_t i = 0; i < t->getLines().size(); ++i)
        all += (i ? "|" : "") + std::string(t->getLines()[i].c_str());
    return all;
}

MSG message(HWND to, unsigned int id, WPARAM wParam, const Point& screen)
{
    MSG m = {};
    m.hwnd = to;
    m.message = id;
    m.wParam = wParam;
    m.pt.x = screen.x;
    m.pt.y = screen.y;
    return m;
}

// Rests the mouse on a screen point as a user would: the cursor goes there
// and the move passes the tracker; answers once a tip shows. A display
// server that has just mapped the window may put its own pointer back over
// the first warp, so the rest is tried again a few times.
void restAt(IWindow* under, const Point& screen, bool throughThePump = false)
{
    for (int attempt = 0; attempt < 3 && !getShownTooltip(); ++attempt) {
        SetCursorPos(screen.x, screen.y);
        POINT now = {0, 0};
        for (int i = 0; i < 100 && (GetCursorPos(&now), now.x != screen.x || now.y != screen.y); ++i)
            pumpFor(10);
        // The moves the server reports on the way are the tracker's too.
        pumpFor(150);
        if (throughThePump) {
            const Point p = under->fromScreen(screen);
            PostMessageA(under->getHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        } else {
            MSG m = message(under->getHandle(), WM_MOUSEMOVE, 0, screen);
            trackTooltipMessage(&m);
        }
        for (int i = 0; i < 200 && !getShownTooltip(); ++i)
            pumpFor(10);
    }
}

TEST(Tooltip, SplitsLinesKeepingEmptyOnes)
{
    Reference<Tooltip> t(createTooltip(string("a\nb\n")));
    EXPECT_EQ("a|b|", linesOf(t));
    t->setLines(string("\n\nc"));
    EXPECT_EQ("a|b||||c", linesOf(t));
    EXPECT_EQ(static_cast<IWindow*>(t.get()), t->cast(2));
    EXPECT_FALSE(t->isVisible());
}

TEST(Tooltip, AfterASecondOfRestTheFirstWindowUpTheChainThatAnswersShowsItsTip)
{
    Reference<Board> board = showBoard();
    Reference<Tipped> outer(new Tipped("outer tip\nsecond line"));
    Reference<Tipped> inner(new Tipped(nullptr));
    place(board, outer, Rect(20, 20, 220, 120));
    outer->add(inner);
    inner->setBounds(nullptr, Rect(40, 40, 140, 100), 0);
    const Point at = board->toScreen(Point(60, 60));
    restAt(board, at);
    Tooltip* shown = getShownTooltip();
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ("outer tip|second line", linesOf(shown));
    EXPECT_EQ(1u, inner->asked.size());
    ASSERT_EQ(1u, outer->asked.size());
    EXPECT_EQ(Point(60, 60), outer->asked[0]); // in the window's own coordinates
    RECT b;
    GetWindowRect(shown->getHandle(), &b);
    EXPECT_EQ(Point(at.x + 3, at.y + 16), Point(b.left, b.top));
    EXPECT_TRUE(IsWindowVisible(shown->getHandle()));

    // A move without movement keeps it; a key takes it down.
    MSG same = message(board->getHandle(), WM_MOUSEMOVE, 0, at);
    EXPECT_FALSE(trackTooltipMessage(&same));
    EXPECT_EQ(shown, getShownTooltip());
    MSG key = message(board->getHandle(), WM_KEYDOWN, 'A', at);
    EXPECT_FALSE(trackTooltipMessage(&key));
    EXPECT_EQ(nullptr, getShownTooltip());

    // A move onto the tip itself is consumed and takes it down.
    restAt(board, Point(at.x + 1, at.y));
    shown = getShownTooltip();
    ASSERT_NE(nullptr, shown);
    MSG onto = message(shown->getHandle(), WM_MOUSEMOVE, 0, Point(at.x + 10, at.y + 20));
    EXPECT_TRUE(trackTooltipMessage(&onto));
    EXPECT_EQ(nullptr, getShownTooltip());

    // A press takes it down too; a move with a button held starts no hover.
    restAt(board, Point(at.x + 2, at.y));
    ASSERT_NE(nullptr, getShownTooltip());
    MSG press = message(board->getHandle(), WM_LBUTTONDOWN, MK_LBUTTON, Point(at.x + 2, at.y));
    trackTooltipMessage(&press);
    EXPECT_EQ(nullptr, getShownTooltip());
    MSG drag = message(board->getHandle(), WM_MOUSEMOVE, MK_LBUTTON, Point(at.x + 3, at.y));
    trackTooltipMessage(&drag);
    pumpFor(1300);
    EXPECT_EQ(nullptr, getShownTooltip());
    clearBoard(board);
}

TEST(Tooltip, ATipNearTheScreenEdgeStaysInsideTheMonitor)
{
    Reference<Board> board = showOwnBoard();
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    Reference<Tipped> edge(new Tipped("a tip wide enough to cross the right edge of the screen"));
    place(board, edge, Rect(20, 20, 220, 120));
    const Point screen = board->toScreen(Point(0, 0));
    // The owner's bottom-left corner a few pixels from the bottom-right corner.
    edge->setBounds(nullptr, Rect(sw - 5 - screen.x, sh - 25 - screen.y, sw - screen.x, sh - 20 - screen.y), 0);
    showTooltipBelow(edge, createTooltip(string("a tip wide enough to cross the right edge of the screen")));
    Tooltip* shown = getShownTooltip();
    ASSERT_NE(nullptr, shown);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT b;
    GetWindowRect(shown->getHandle(), &b);
    EXPECT_LE(b.right, work.right);
    EXPECT_LE(b.bottom, work.bottom);
    EXPECT_GT(b.right - b.left, 50);
    showTooltipBelow(edge, shown); // the same tip again stays its owner's
    EXPECT_EQ(shown, getShownTooltip());

    // The owner goes while its tip shows: the tracker stays sound.
    board->destroy();
    board = nullptr;
    pumpPending();
    MSG key = message(nullptr, WM_KEYDOWN, 'A', Point(0, 0));
    EXPECT_FALSE(trackTooltipMessage(&key));
    EXPECT_EQ(nullptr, getShownTooltip());
}

TEST(Tooltip, TheStatusBarsCutFieldShowsItsTextThroughThePump)
{
    ASSERT_EQ(nullptr, getShownTooltip());
    Reference<Board> board = showBoard();
    Reference<IStatusBar> bar(createStatusBar());
    bar->addField(1);
    const char* text = "Connected to 192.168.88.1 as admin, uptime 3 days 4 hours 12 minutes";
    bar->setFieldText(1, string(text));
    place(board, bar, Rect(10, 300, 110, 300 + bar->computeSize(100, -1).y));
    // Through the pump's own tooltip step, as the program runs it.
    restAt(board, board->toScreen(Point(40, 305)), true);
    ASSERT_NE(nullptr, getShownTooltip());
    EXPECT_EQ(text, linesOf(getShownTooltip()));
    PostMessageA(board->getHandle(), WM_KEYDOWN, VK_SHIFT, 0);
    pumpPending();
    EXPECT_EQ(nullptr, getShownTooltip());
    clearBoard(board);
}

TEST(Tooltip, AToolbarButtonShowsItsTipThroughThePump)
{
    ASSERT_EQ(nullptr, getShownTooltip());
    Reference<Board> board = showBoard();
    Reference<IToolbar> toolbar(createToolbar(false));
    Reference<IIcon> icon(loadIconFromBitmap(programInstance, 334, 0));
    toolbar->addIconButton(1, string("Move up"), icon);
    place(board, toolbar, Rect(Point(10, 200), toolbar->computeSize(-1, -1)));
    const Rect b = toolbar->getBounds();
    restAt(board, board->toScreen(Point(b.left + 8, b.top + b.height() / 2)), true);
    ASSERT_NE(nullptr, getShownTooltip());
    EXPECT_EQ("Move up", linesOf(getShownTooltip()));
    PostMessageA(board->getHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 300));
    PostMessageA(board->getHandle(), WM_LBUTTONUP, 0, MAKELPARAM(300, 300));
    pumpPending();
    EXPECT_EQ(nullptr, getShownTooltip());
    clearBoard(board);
}

} // namespace

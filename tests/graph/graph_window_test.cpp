// The graph window on a real window: bars and grid read back from its
// drawing, the picture frozen while the left button is held (real input),
// and the legend that only widens.
#include <gtest/gtest.h>

#include "kwt/gdi/dc.h"
#include "kwt/graph/graph_window.h"
#include "kwt/graph/sliding_graph_model.h"
#include "tests/kwt_edit/send_keys.h"
#include "tests/kwt_widget/widget_board.h"

#include <string>

namespace {

const Color RED(220, 0, 0);
const Color BLUE(0, 0, 220);
const Color GRID(212, 212, 212);

struct Drawn : DibCanvas {
    Drawn(GraphWindow* graph, int w, int h) : DibCanvas(w, h)
    {
        Reference<IDC> dc(wrapDC(graph, this->dc()));
        graph->paintOn(dc, w, h);
    }
};

// A window kept above every other program's windows for one case.
struct TopmostWhileHeld {
    explicit TopmostWhileHeld(HWND window) : window(window)
    {
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ~TopmostWhileHeld() { SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }
    HWND window;
};

struct GraphWindowTest : ::testing::Test {
    void SetUp() override
    {
        board = showBoard();
        model = createSlidingGraphModel(2, string(" pkts"));
        graph = createGraph(model);
        graph->addSeries(string("in"), RED);
        graph->addSeries(string("out"), BLUE);
        place(board, graph, Rect(20, 20, 320, 140));
        client = graph->getClientAreaBounds();
    }
    // The board destroys only lightweight children itself.
    void TearDown() override
    {
        graph->destroy();
        clearBoard(board);
    }

    // Index first + k gets a and b; the newest index is the last set.
    void fill(unsigned int first, unsigned int count, uint64_t a, uint64_t b)
    {
        for (unsigned int k = 0; k < count; ++k) {
            model->setValue(0, first + k, a);
            model->setValue(1, first + k, b);
        }
    }

    Reference<Board> board;
    Reference<IGraphModel> model;
    Reference<GraphWindow> graph;
    Rect client;
};

TEST_F(GraphWindowTest, EmptyModelPaintsOnlyTheBackground)
{
    int w = client.width(), h = client.height();
    Drawn d(graph, w, h);
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 5)
            ASSERT_TRUE(d.at(x, y) == sys(COLOR_WINDOW)) << x << "," << y;
}

TEST_F(GraphWindowTest, TwoSeriesDrawBarsThreePixelsApartOverTheGrid)
{
    int w = client.width(), h = client.height();
    // Layout asks for width / 3 indexes; the model keeps 300 anyway.
    fill(1000, 10, 50, 100);
    Drawn d(graph, w, h);
    // Ten indexes end at the right edge: series 0 at x0 + 1 + 3k, series 1 one right.
    int x0 = w - 10 * 3;
    int full = h - 2;
    int top0 = full - full * 50 / 100;
    for (int k = 0; k < 10; ++k) {
        int x = x0 + 1 + 3 * k;
        EXPECT_TRUE(d.at(x, h - 1) == RED) << k;
        EXPECT_TRUE(d.at(x, top0 + 1) == RED) << k;
        EXPECT_FALSE(d.at(x, top0 - 1) == RED) << k;
        EXPECT_TRUE(d.at(x + 1, 1) == BLUE) << k;
        EXPECT_TRUE(d.at(x + 1, h - 1) == BLUE) << k;
        // Between two indexes nothing is drawn but the grid.
        if (k < 9) {
            Color gap = d.at(x + 2, h / 2 + 1);
            EXPECT_TRUE(gap == sys(COLOR_WINDOW) || gap == GRID) << k;
        }
    }
    // Grid: a horizontal line every 15 pixels from the bottom, on the left
    // where no bar stands; a vertical line at w - (1010 mod 5) * 3 = w.
    EXPECT_TRUE(d.at(3, h - 15) == GRID);
    EXPECT_TRUE(d.at(3, h - 30) == GRID);
    EXPECT_TRUE(d.at(3, h - 16) == sys(COLOR_WINDOW));
    EXPECT_TRUE(d.at(w - 15, 2) == GRID);
    EXPECT_TRUE(d.at(w - 14, 2) == sys(COLOR_WINDOW));
    // The legend took the latest values.
    EXPECT_EQ("50 pkts", std::string(graph->getLegend()->entries[0].valueText.c_str()));
    EXPECT_EQ("100 pkts", std::string(graph->getLegend()->entries[1].valueText.c_str()));
}

TEST_F(GraphWindowTest, ZeroMaximumDrawsTheGridButNoBars)
{
    int w = client.width(), h = client.height();
    fill(1000, 10, 0, 0);
    Drawn d(graph, w, h);
    EXPECT_TRUE(d.at(3, h - 15) == GRID);
    EXPECT_EQ(0, [&] {
        int n = 0;
        for (int x = 0; x < w; ++x)
            n += d.at(x, h - 1) == RED || d.at(x, h - 1) == BLUE;
        return n;
    }());
    EXPECT_EQ("", std::string(graph->getLegend()->entries[0].valueText.c_str()));
}

TEST_F(GraphWindowTest, HeldButtonFreezesThePictureUntilReleased)
{
    int w = client.width(), h = client.height();
    fill(1000, 10, 100, 100);
    graph->update();
    // Other programs show windows on this desktop while the button is held
    // (make test runs them side by side); a window of theirs over the graph
    // would take the press or the release. Above them, the board gets both.
    // The wait that keeps the press from pairing with an earlier click
    // comes before the board is fronted, not between that and the press.
    TopmostWhileHeld topmost(board->getHandle());
    pumpFor(GetDoubleClickTime() + 50);
    bringToFront(board->getHandle());
    // Press over the newest bar of series 0.
    int x = w - 3 + 1;
    POINT at = {x, h / 2};
    ClientToScreen(graph->getHandle(), &at);
    SetCursorPos(at.x, at.y);
    ASSERT_EQ(graph->getHandle(), WindowFromPoint(at));
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &in, sizeof(INPUT));
    settleInput();
    ASSERT_TRUE(graph->isTracking());
    // New values arrive while the button is held: the bars stay as they were.
    fill(1010, 5, 20, 20);
    Drawn frozen(graph, w, h);
    EXPECT_TRUE(frozen.at(x, 2) == RED || frozen.at(x, 2) == Color(128, 128, 128));
    // The crosshair's vertical line runs through the marked bar's column.
    EXPECT_TRUE(frozen.at(x, h - 1) == RED || frozen.at(x, h - 1) == Color(128, 128, 128));
    graph->invalidate(false);
    graph->update();
    takeScreenshot(graph->getHandle(), "graph_held.png");
    in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof(INPUT));
    settleInput();
    ASSERT_FALSE(graph->isTracking());
    Drawn live(graph, w, h);
    int top20 = (h - 2) - (h - 2) * 20 / 100;
    EXPECT_TRUE(live.at(x, top20 + 1) == RED);
    // Now the newest value is 20 of a maximum 100: short bars at the right.
    EXPECT_FALSE(live.at(x, 2) == RED);
    graph->update();
    takeScreenshot(graph->getHandle(), "graph.png");
}

// A window that takes the mouse while the button is held (a message box,
// another program) ends the hold: no release comes to the graph, and the
// toolkit no longer counts it as the mouse's holder.
TEST_F(GraphWindowTest, LosingTheMouseWhileHeldEndsTheHold)
{
    fill(1000, 10, 100, 100);
    const LPARAM at = MAKELPARAM(client.width() - 2, client.height() / 2);
    SendMessageA(graph->getHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ASSERT_TRUE(graph->isTracking());
    ASSERT_EQ(graph->getHandle(), GetCapture());
    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, other);
    SetCapture(other);
    EXPECT_FALSE(graph->isTracking());
    EXPECT_NE(static_cast<IWindow*>(graph), IWindow::getCaptureWindow());
    // The graph's own release no longer takes the mouse from its new holder.
    SendMessageA(graph->getHandle(), WM_LBUTTONUP, 0, at);
    EXPECT_EQ(other, GetCapture());
    ReleaseCapture();
    DestroyWindow(other);
    // The picture follows new values again.
    fill(1010, 5, 20, 20);
    Drawn live(graph, client.width(), client.height());
    EXPECT_FALSE(live.at(client.width() - 2, 2) == RED);
}

TEST_F(GraphWindowTest, LegendOnlyWidens)
{
    GraphLegend* legend = graph->getLegend();
    int w = client.width(), h = client.height();
    int before = legend->getBounds().width();
    fill(1000, 3, 123456789012ull, 1);
    {
        Drawn d(graph, w, h);
    }
    Rect l = legend->getClientAreaBounds();
    DibCanvas c(l.width(), l.height());
    Reference<IDC> dc(wrapDC(legend, c.dc()));
    legend->paintOn(dc, l.atOrigin());
    int wide = legend->getBounds().width();
    EXPECT_GT(wide, before);
    fill(1003, 1, 1, 1);
    {
        Drawn d(graph, w, h);
    }
    legend->paintOn(dc, l.atOrigin());
    EXPECT_EQ(wide, legend->getBounds().width());
    // A legend without entries paints its background and nothing else.
    GraphLegend empty;
    DibCanvas e(20, 10);
    Reference<IDC> edc(wrapDC(&empty, e.dc()));
    empty.paintOn(edc, Rect(0, 0, 20, 10));
    EXPECT_TRUE(e.at(10, 5) == sys(COLOR_WINDOW));
}

} // namespace

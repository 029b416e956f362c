// The scroll bar under the mouse: the held arrow's delay and repeat, pauses
// off the part and the last step on release; thumb drags and their codes;
// the press reaching the containing window; auto-hide and the look.
#include <gtest/gtest.h>

#include "kwt/gdi/dpi.h"
#include "kwt/widget/scroll_bar.h"
#include "tests/kwt_widget/widget_board.h"

namespace {

struct Fired {
    int code;
    int value;
};

std::vector<Fired> fired(const Recorder& r)
{
    std::vector<Fired> out;
    for (const auto& e : r.events) {
        ScrollEvent* s = static_cast<ScrollEvent*>(e.get());
        out.push_back({s->getCode(), s->getValue()});
    }
    return out;
}

struct BarFixture : testing::Test {
    void SetUp() override
    {
        board = showBoard();
        bar = createScrollBar(true);
        t = bar->getThickness();
        place(board, bar, Rect(400, 20, 400 + t, 320));
        bar->setRange(0, 99, 10, false);
        recorder = new Recorder();
        bar->addListener(recorder);
    }
    void TearDown() override { clearBoard(board); }
    void queue(unsigned int message, const Point& p, WPARAM keys)
    {
        PostMessageA(board->getHandle(), message, keys, MAKELPARAM(p.x, p.y));
    }
    void post(unsigned int message, const Point& p, WPARAM keys)
    {
        queue(message, p, keys);
        pumpPending();
    }
    Reference<Board> board;
    Reference<ScrollBar> bar;
    Reference<Recorder> recorder;
    int t = 0;
};

// A held arrow waits 200 ms, then steps every 50 ms. A loaded machine may
// hold the test longer than it asked to pump: the bounds follow the time
// that really passed since the press, read after the count.
const DWORD FIRST_DELAY_MS = 200;
const DWORD REPEAT_MS = 50;

// The most steps a held arrow may have made in that time (one more for the
// timer's granularity).
size_t mostSteps(DWORD heldMs) { return heldMs < FIRST_DELAY_MS ? 0 : 2 + (heldMs - FIRST_DELAY_MS) / REPEAT_MS; }

// Pumps until the recorder holds more than `count` steps (at most 5 s): a
// stall of the loaded machine can end a timed pump before a due step runs.
bool pumpUntilMoreThan(const Recorder& recorder, size_t count)
{
    const DWORD start = GetTickCount();
    while (recorder.events.size() <= count && GetTickCount() - start < 5000) {
        pumpPending();
        Sleep(5);
    }
    return recorder.events.size() > count;
}

TEST_F(BarFixture, AHeldArrowWaitsThenRepeatsPausesOffThePartAndStepsOnRelease)
{
    const Point down(400 + t / 2, 320 - t / 2);
    DWORD pressed = GetTickCount();
    post(WM_LBUTTONDOWN, down, MK_LBUTTON);
    EXPECT_EQ(1u, board->presses.size()); // the containing window sees the press too
    EXPECT_EQ(SCROLL_SECOND_ARROW, bar->getPressedPart());
    pumpFor(100);
    size_t steps = recorder->events.size();
    DWORD heldMs = GetTickCount() - pressed;
    if (heldMs < FIRST_DELAY_MS)
        EXPECT_EQ(0u, steps) << "a step within the first delay, " << heldMs << " ms after the press";
    pumpFor(500); // about 8 steps by now
    EXPECT_TRUE(pumpUntilMoreThan(*recorder, 2)) << "it repeats";
    const size_t held = recorder->events.size();
    heldMs = GetTickCount() - pressed;
    EXPECT_LE(held, mostSteps(heldMs)) << heldMs << " ms after the press";
    for (const Fired& f : fired(*recorder)) {
        EXPECT_EQ(ScrollEvent::LINE_FORWARD, f.code);
        EXPECT_EQ(0, f.value);
    }

    post(WM_MOUSEMOVE, Point(200, 200), MK_LBUTTON); // off the arrow: paused
    const size_t paused = recorder->events.size();
    pumpFor(300);
    EXPECT_EQ(paused, recorder->events.size());
    pressed = GetTickCount();
    post(WM_MOUSEMOVE, down, MK_LBUTTON); // back on it: the delay starts again
    pumpFor(80);
    steps = recorder->events.size();
    heldMs = GetTickCount() - pressed;
    if (heldMs < FIRST_DELAY_MS)
        EXPECT_EQ(paused, steps) << "a step within the new delay, " << heldMs << " ms after the return";
    pumpFor(300);
    EXPECT_TRUE(pumpUntilMoreThan(*recorder, paused)) << "it steps again";

    const size_t before = recorder->events.size();
    post(WM_LBUTTONUP, down, 0);
    const size_t after = recorder->events.size();
    EXPECT_GE(after, before + 1);
    EXPECT_LE(after, before + 2);
    EXPECT_EQ(ScrollEvent::LINE_FORWARD, fired(*recorder).back().code);
    pumpFor(200);
    EXPECT_EQ(after, recorder->events.size());
    EXPECT_EQ(SCROLL_NONE, bar->getPressedPart());
}

TEST_F(BarFixture, ReleasingOffTheTrackStepsNothing)
{
    // Queued together: a stall of the loaded machine between them would let
    // the track's repeat step first (the system makes timer messages only
    // when nothing else is queued).
    queue(WM_LBUTTONDOWN, Point(400 + t / 2, 250), MK_LBUTTON); // track after the thumb
    queue(WM_MOUSEMOVE, Point(100, 100), MK_LBUTTON);
    post(WM_LBUTTONUP, Point(100, 100), 0);
    EXPECT_EQ(0u, recorder->events.size());
    queue(WM_LBUTTONDOWN, Point(400 + t / 2, 250), MK_LBUTTON);
    post(WM_LBUTTONUP, Point(400 + t / 2, 250), 0);
    ASSERT_EQ(1u, recorder->events.size());
    EXPECT_EQ(ScrollEvent::PAGE_FORWARD, fired(*recorder)[0].code);
}

TEST_F(BarFixture, DraggingTheThumbReportsClampedPositionsAndReleasesAtTheCurrentOne)
{
    bar->setPosition(30);
    const ScrollGeometry g = bar->geometry();
    const Point grip(400 + t / 2, g.thumbStart() + 3);
    post(WM_LBUTTONDOWN, grip, MK_LBUTTON);
    EXPECT_EQ(SCROLL_THUMB, bar->getPressedPart());
    post(WM_MOUSEMOVE, Point(grip.x, 5000), MK_LBUTTON);
    post(WM_MOUSEMOVE, Point(grip.x, -5000), MK_LBUTTON);
    post(WM_MOUSEMOVE, Point(grip.x, grip.y), MK_LBUTTON);
    pumpFor(300); // a thumb starts no repeat timer
    post(WM_LBUTTONUP, Point(grip.x, grip.y), 0);
    const std::vector<Fired> f = fired(*recorder);
    ASSERT_EQ(4u, f.size());
    EXPECT_EQ(ScrollEvent::THUMB_DRAGGED, f[0].code);
    EXPECT_EQ(90, f[0].value);
    EXPECT_EQ(0, f[1].value);
    EXPECT_EQ(30, f[2].value);
    EXPECT_EQ(ScrollEvent::THUMB_RELEASED, f[3].code);
    EXPECT_EQ(30, f[3].value); // the owner never moved it
}

TEST_F(BarFixture, ThePixelTheThumbSharesWithAnArrowStartsADrag)
{
    bar->setPosition(0);
    const int shared = 20 + t - 1;
    post(WM_LBUTTONDOWN, Point(400 + t / 2, shared), MK_LBUTTON);
    EXPECT_EQ(SCROLL_THUMB, bar->getPressedPart());
    pumpFor(400);
    EXPECT_EQ(0u, recorder->events.size());
    post(WM_LBUTTONUP, Point(400 + t / 2, shared), 0);
}

TEST_F(BarFixture, AHorizontalBarMapsItsPartsAcross)
{
    Reference<ScrollBar> across(createScrollBar(false));
    place(board, across, Rect(20, 350, 320, 350 + t));
    across->setRange(0, 99, 10, false);
    Reference<Recorder> steps(new Recorder());
    across->addListener(steps);
    const Point right(320 - t / 2, 350 + t / 2);
    const DWORD pressed = GetTickCount();
    post(WM_LBUTTONDOWN, right, MK_LBUTTON);
    EXPECT_EQ(SCROLL_SECOND_ARROW, across->getPressedPart());
    post(WM_LBUTTONUP, right, 0);
    // One step on release; a stall past the first delay adds repeats.
    const size_t clicked = steps->events.size();
    const DWORD heldMs = GetTickCount() - pressed;
    ASSERT_GE(clicked, 1u);
    EXPECT_LE(clicked, 1 + mostSteps(heldMs)) << heldMs << " ms held";
    for (const Fired& f : fired(*steps))
        EXPECT_EQ(ScrollEvent::LINE_FORWARD, f.code);

    const ScrollGeometry g = across->geometry(); // along the bar: x
    const Point grip(g.thumbStart() + 3, 350 + t / 2);
    post(WM_LBUTTONDOWN, grip, MK_LBUTTON);
    EXPECT_EQ(SCROLL_THUMB, across->getPressedPart());
    post(WM_MOUSEMOVE, Point(5000, grip.y), MK_LBUTTON);
    post(WM_LBUTTONUP, Point(5000, grip.y), 0);
    const std::vector<Fired> f = fired(*steps);
    ASSERT_EQ(clicked + 2, f.size());
    EXPECT_EQ(ScrollEvent::THUMB_DRAGGED, f[clicked].code);
    EXPECT_EQ(90, f[clicked].value);
    EXPECT_EQ(ScrollEvent::THUMB_RELEASED, f[clicked + 1].code);
}

TEST_F(BarFixture, AutoHideAndSizes)
{
    bar->setRange(0, 99, 0, true);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(0, bar->getPosition());
    bar->setRange(0, 99, 10, true);
    EXPECT_TRUE(bar->isVisible());

    EXPECT_EQ(Point(t, 300), bar->computeSize(0, 300));
    EXPECT_EQ(Point(t, 2 * t), bar->computeSize(0, 5));
    Reference<ScrollBar> across(createScrollBar(false));
    EXPECT_EQ(Point(300, t), across->computeSize(300, 40));
    EXPECT_EQ(t, scaleToDPI(16));
}

TEST_F(BarFixture, DrawsArrowsTrackAndRaisedThumb)
{
    bar->setPosition(45);
    Capture shot(board);
    const Rect first(400, 20, 400 + t, 20 + t);
    EXPECT_GT(shot.count(first, sys(COLOR_WINDOWTEXT)), 5); // the arrow image
    const Color dim = sys(COLOR_BTNFACE).brightness(90);
    const ScrollGeometry g = bar->geometry();
    EXPECT_EQ(dim, shot.at(400 + t / 2, g.trackStart() + 3));
    EXPECT_EQ(sys(COLOR_BTNSHADOW), shot.at(400 + t / 2, g.thumbStart()));
    EXPECT_EQ(sys(COLOR_BTNHIGHLIGHT), shot.at(400 + t / 2, g.thumbStart() + 1));

    Reference<ScrollBar> across(createScrollBar(false));
    place(board, across, Rect(20, 350, 320, 350 + t));
    across->setRange(0, 99, 10, false);
    Capture wide(board);
    EXPECT_GT(wide.count(Rect(20, 350, 20 + t, 350 + t), sys(COLOR_WINDOWTEXT)), 5);
    EXPECT_EQ(dim, wide.at(20 + t + 40, 350 + t / 2));
}

} // namespace

// The workspace and its child frames in a real top-level window: cycling,
// maximize and restore, caption drags, the close button and F4.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "kwt/app/application.h"
#include "kwt/mdi/mdi_workspace.h"
#include "kwt/panes/field_pane.h"
#include "kwt/widget/text_edit.h"
#include "kwt/widget/label.h"
#include "tests/support/top_window.h"
#include "tests/support/screenshot.h"

namespace {

// Each coordinate keeps its low 16 bits, so a negative one, as in the upward drag, survives only
// if the receiver reads it back as signed.
LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

// Calls the window's handler directly, past the message queue and with no key or button flags in
// wParam. The LRESULT is dropped.
bool send(IWindow* w, unsigned int msg, int x, int y)
{
    LRESULT result = 0;
    return w->onMsg(msg, 0, at(x, y), &result);
}

class MDITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = new TopWindow();
        space = createMDIWorkspace();
        main->add(space);
        main->create(nullptr);
        main->setBounds(nullptr, Rect(10, 10, 710, 510), 0);
        main->setVisible(true);
        setMainWindow(main);
        const char* names[] = {"C", "B", "A"};
        int i = 0;
        for (const char* n : names) {
            IMDIPane* f = createMDIPane(string(n), nullptr, 2, 2);
            // A form claims all the space on offer, as a maximized frame needs.
            IFieldPane* form = createFieldPane(false);
            ITextEdit* edit = createTextEdit(false, false, false);
            edit->setText(string("value"));
            form->insertRowAfter(createLabel(string("Name"), false), edit, nullptr, nullptr);
            f->setCenter(form);
            space->add(f);
            f->setBounds(nullptr, Rect(20 + 30 * i, 20 + 30 * i, 260 + 30 * i, 200 + 30 * i), 0);
            f->setVisible(true);
            // Filled backwards because the frame added last comes to the front: frames[0] is A at
            // (80, 80), frames[1] is B and frames[2] is C at (20, 20).
            frames[2 - i] = f;
            ++i;
        }
        dispatchPending();
    }
    void TearDown() override
    {
        // Cleared before the destroy, so a destroyed window is never left set as the main one.
        setMainWindow(nullptr);
        main->destroy();
        dispatchPending();
    }

    Reference<TopWindow> main;
    // Plain pointers, not references: once a test has closed a frame it may compare its entry but
    // not call through it.
    MDIWorkspace* space = nullptr;
    IMDIPane* frames[3] = {};
};

} // namespace

TEST_F(MDITest, WorkspaceSizeAndTypeIds)
{
    // Negative hints give the default size, zeros the minimum.
    EXPECT_EQ(space->computeSize(-1, -1), Point(600, 450));
    EXPECT_EQ(space->computeSize(0, 0), Point(300, 160));
    EXPECT_EQ(getMDIWorkspace(), space);
    EXPECT_EQ(frames[0]->cast(104), static_cast<void*>(frames[0]));
    EXPECT_NE(frames[0]->cast(102), nullptr);
    EXPECT_NE(frames[0]->cast(109), nullptr);
}

TEST_F(MDITest, CtrlTabOrderAndBack)
{
    ASSERT_EQ(space->getFrameCount(), 3u);
    EXPECT_EQ(space->getActiveFrame(), frames[0]);
    // Forward sends the front frame to the back, so A, B, C becomes B, C, A; backward fetches the
    // last frame to the front, which undoes it.
    space->cycleFrames(true);
    EXPECT_EQ(space->getActiveFrame(), frames[1]);
    EXPECT_EQ(space->getFrame(1), frames[2]);
    EXPECT_EQ(space->getFrame(2), frames[0]);
    space->cycleFrames(false);
    EXPECT_EQ(space->getActiveFrame(), frames[0]);
}

TEST_F(MDITest, CaptionDoubleClickMaximizesAndRestores)
{
    IMDIPane* f = frames[0];
    Rect before = f->getBounds();
    Rect caption = f->getCaptionRect();
    int x = caption.left + 20;
    int y = caption.top + 3;
    EXPECT_TRUE(send(f, WM_LBUTTONDBLCLK, x, y));
    send(f, WM_LBUTTONUP, x, y);
    EXPECT_TRUE(f->isMaximized());
    Rect area = space->getClientAreaBounds();
    EXPECT_EQ(f->getBounds().left, -2);
    EXPECT_EQ(f->getBounds().top, -3);
    EXPECT_GE(f->getBounds().right, area.right);
    // The same point still hits the caption because it is relative to the frame, not the
    // workspace.
    EXPECT_TRUE(send(f, WM_LBUTTONDBLCLK, x, y));
    send(f, WM_LBUTTONUP, x, y);
    EXPECT_FALSE(f->isMaximized());
    EXPECT_EQ(f->getBounds(), before);
}

TEST_F(MDITest, CaptionDragMovesWithinLimits)
{
    IMDIPane* f = frames[0];
    Rect before = f->getBounds();
    Rect caption = f->getCaptionRect();
    int x = caption.left + 30;
    // Far enough down to miss the narrow resize zone at the caption's top, where a press would
    // size the frame instead of moving it.
    int y = caption.top + 8;
    EXPECT_TRUE(send(f, WM_LBUTTONDOWN, x, y));
    EXPECT_TRUE(send(f, WM_MOUSEMOVE, x + 15, y + 10));
    // The release repeats the last move's position and must not add the offset a second time.
    EXPECT_TRUE(send(f, WM_LBUTTONUP, x + 15, y + 10));
    EXPECT_EQ(f->getBounds().left, before.left + 15);
    EXPECT_EQ(f->getBounds().top, before.top + 10);
    // Upwards no further than the top of the workspace.
    Rect moved = f->getBounds();
    send(f, WM_LBUTTONDOWN, x, y);
    // From a top of 90 this would reach -410; the limit stops it at 0, and the left edge stays put
    // as x did not change.
    send(f, WM_MOUSEMOVE, x, y - 500);
    send(f, WM_LBUTTONUP, x, y - 500);
    EXPECT_EQ(f->getBounds().top, 0);
    EXPECT_EQ(f->getBounds().left, moved.left);
    EXPECT_EQ(IWindow::getCaptureWindow(), nullptr);
}

TEST_F(MDITest, CornerDragResizesButNotBelowTheMinimum)
{
    IMDIPane* f = frames[0];
    Rect before = f->getBounds();
    Rect client = f->getClientAreaBounds();
    int x = client.right - 2;
    int y = client.bottom - 2;
    EXPECT_TRUE(send(f, WM_LBUTTONDOWN, x, y));
    send(f, WM_MOUSEMOVE, x + 30, y + 20);
    send(f, WM_LBUTTONUP, x + 30, y + 20);
    EXPECT_EQ(f->getBounds(), Rect(before.left, before.top, before.right + 30, before.bottom + 20));
    Rect grown = f->getBounds();
    client = f->getClientAreaBounds();
    send(f, WM_LBUTTONDOWN, client.right - 2, client.bottom - 2);
    // Far past the top left corner: the size must stop at the minimum with the origin fixed,
    // instead of pushing the frame along.
    send(f, WM_MOUSEMOVE, client.right - 2000, client.bottom - 2000);
    send(f, WM_LBUTTONUP, client.right - 2000, client.bottom - 2000);
    Point least = f->computeSize(0, 0);
    EXPECT_GE(f->getBounds().width(), least.x);
    EXPECT_GE(f->getBounds().height(), least.y);
    EXPECT_EQ(f->getBounds().origin(), grown.origin());
    EXPECT_EQ(IWindow::getCaptureWindow(), nullptr);
}

TEST_F(MDITest, CloseButtonClosesOnlyWhenReleasedOnIt)
{
    IMDIPane* f = frames[0];
    Rect close = f->getCloseRect();
    int x = close.left + close.width() / 2;
    int y = close.top + close.height() / 2;
    send(f, WM_LBUTTONDOWN, x, y);
    send(f, WM_LBUTTONUP, x - 60, y + 60);
    EXPECT_EQ(space->getFrameCount(), 3u);
    send(f, WM_LBUTTONDOWN, x, y);
    send(f, WM_LBUTTONUP, x, y);
    dispatchPending();
    EXPECT_EQ(space->getFrameCount(), 2u);
    EXPECT_EQ(space->getActiveFrame(), frames[1]);
}

TEST_F(MDITest, F4ClosesTheActiveFrameUnlessLeft)
{
    MSG msg = {};
    msg.hwnd = frames[0]->getHandle();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F4;
    // With true as the second argument F4 is left alone: the call returns false and no frame
    // closes.
    EXPECT_FALSE(handleMDIKeys(&msg, true));
    EXPECT_EQ(space->getFrameCount(), 3u);
    EXPECT_TRUE(handleMDIKeys(&msg, false));
    dispatchPending();
    EXPECT_EQ(space->getFrameCount(), 2u);
    msg.wParam = VK_TAB; // Tab without Ctrl is the dialog's
    EXPECT_FALSE(handleMDIKeys(&msg, false));
    msg.wParam = VK_F6;
    EXPECT_TRUE(handleMDIKeys(&msg, false));
    // With A closed the order is B, C, so F6 brings C to the front.
    EXPECT_EQ(space->getActiveFrame(), frames[2]);
}

TEST_F(MDITest, Screenshot)
{
    frames[0]->destroy();
    dispatchPending();
    // Five rounds of repainting and waiting, about a quarter of a second, give the picture time to
    // reach the screen before it is captured.
    for (int i = 0; i < 5; ++i) {
        main->invalidate(true);
        dispatchPending();
        Sleep(50);
    }
    EXPECT_TRUE(takeScreenshot(main->getHandle(), "kwt_mdi_frames.png"));
    EXPECT_EQ(space->getFrameCount(), 2u);
}

TEST_F(MDITest, ShrinkingTheWorkspaceKeepsCaptionsInside)
{
    IMDIPane* f = frames[2];
    Rect before = f->getBounds();
    main->setBounds(nullptr, Rect(10, 10, 10 + 200, 10 + 120), 0);
    dispatchPending();
    Rect area = space->getClientAreaBounds();
    Rect after = f->getBounds();
    EXPECT_LE(after.top, area.bottom - f->getCaptionRect().height());
    EXPECT_LE(after.left, area.right - 16);
    // The right edge follows from the old left edge and the width cut to the workspace; pulling
    // the left edge back does not move it. Frame C is 240 wide, so in an area 180 wide its right
    // edge would be 20 + 180 = 200.
    EXPECT_EQ(after.right, before.left + (before.width() < area.width() ? before.width() : area.width()));
}

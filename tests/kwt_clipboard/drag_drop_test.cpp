// The drop source and drop target driven as OLE drives them inside
// DoDragDrop, and one real drag between two windows.
#include <gtest/gtest.h>

#include <ole2.h>

#include "kwt/clipboard/clipboard_data.h"
#include "kwt/clipboard/clipboard_formats.h"
#include "kwt/clipboard/data_object.h"
#include "kwt/clipboard/window_handles.h"
#include "kwt/drag_drop/drag_image.h"
#include "kwt/drag_drop/dragging.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/drag_drop/drop_source.h"
#include "kwt/drag_drop/drop_target.h"
#include "kwt/drag_drop/drop_target_hold.h"
#include "tests/kwt_clipboard/clipboard_fixtures.h"
#include "tests/support/drop_registered.h"
#include "tests/support/log_capture.h"
#include "tests/support/system_drag.h"

namespace {

TEST(DropSource, QueryContinueDragFollowsKeysFeedbackAndCommit)
{
    // Rows run from the strongest reason to stop to the weakest. Escape or a second button
    // cancels, the left button alone continues, and no button ends the drag. The hooks are asked
    // to commit only at that end, and only when the last effect was a real one: none or a bare
    // scroll flag drops without asking.
    struct Case {
        BOOL escape;
        DWORD keys;
        DWORD lastEffect;
        bool commitAnswer;
        HRESULT result;
        int commits;
    } cases[] = {
        {TRUE, MK_LBUTTON, DROPEFFECT_COPY, true, DRAGDROP_S_CANCEL, 0},
        {FALSE, MK_LBUTTON | MK_RBUTTON, DROPEFFECT_COPY, true, DRAGDROP_S_CANCEL, 0},
        {FALSE, MK_LBUTTON, DROPEFFECT_COPY, true, S_OK, 0},
        {FALSE, 0, DROPEFFECT_NONE, true, DRAGDROP_S_DROP, 0},
        {FALSE, 0, DROPEFFECT_SCROLL, true, DRAGDROP_S_DROP, 0},
        {FALSE, 0, DROPEFFECT_MOVE, true, DRAGDROP_S_DROP, 1},
        {FALSE, 0, DROPEFFECT_COPY, false, DRAGDROP_S_CANCEL, 1},
    };
    for (const Case& c : cases) {
        Reference<CopyHooks> hooks(new CopyHooks());
        hooks->commitAnswer = c.commitAnswer;
        // Created without hooks, so that what the hooks count comes from the drop source alone.
        IDataObject* data = createDataObject(nullptr);
        DropSource* source = new DropSource(hooks.get(), data);
        // Comes before QueryContinueDrag because the drop source remembers the effect from here
        // and judges a released button by it.
        EXPECT_EQ(source->GiveFeedback(c.lastEffect), DRAGDROP_S_USEDEFAULTCURSORS);
        EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.result) << c.keys << " " << c.lastEffect;
        EXPECT_EQ(hooks->commits, c.commits) << c.keys << " " << c.lastEffect;
        source->Release();
        data->Release();
    }
}

// Calls a DropTarget by hand, without registering it for the window, so each test decides the
// order of enter, over, leave and drop.
class DropTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = openWindow(Rect(100, 100, 300, 250));
        other = openWindow(Rect(320, 100, 520, 250));
        target = new DropTarget(window.get(), &hooks);
        data = createDataObject(nullptr);
        // OLE passes screen points. Keeping the client origin lets screen() turn the client point
        // a test means into the one OLE would send.
        origin = window->toScreen(Point(0, 0));
    }
    void TearDown() override
    {
        target->Release();
        data->Release();
        // A test that stopped early may still hold the mouse capture, which would send later mouse
        // input to the wrong window.
        if (GetCapture())
            ReleaseCapture();
        pumpPending();
    }
    POINTL screen(int x, int y) { return POINTL{origin.x + x, origin.y + y}; }

    Reference<TestWindow> window;
    Reference<TestWindow> other;
    PasteHooks hooks;
    DropTarget* target = nullptr;
    IDataObject* data = nullptr;
    Point origin;
};

// Only copy or move alone reaches OLE; the hooks see client points.
TEST_F(DropTargetTest, EffectsAreTheHooksLowBitsWhenCopyOrMove)
{
    struct Case {
        unsigned int answer;
        DWORD effect;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 0}, {9, 1}, {10, 2}, {0x0F, 0}};
    // Higher bits of the answer are ignored: 9 is 8 + 1 and gives 1, and 10 is 8 + 2 and gives 2.
    // An answer of 4 has neither low bit and gives 0, while 3 and 15 have both and give 0 as well.
    for (const Case& c : cases) {
        hooks.effect = c.answer;
        hooks.asked.clear();
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        ASSERT_EQ(target->DragEnter(data, MK_LBUTTON, screen(10, 20), &effect), S_OK);
        EXPECT_EQ(effect, c.effect) << c.answer;
        // The same variable carries the allowed effects in and the chosen one out, so it must be
        // filled again before the next call.
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        ASSERT_EQ(target->DragOver(MK_LBUTTON, screen(30, 40), &effect), S_OK);
        EXPECT_EQ(effect, c.effect) << c.answer;
        // One question came from the enter and one from the over, since the list was emptied at
        // the start of the case.
        ASSERT_EQ(hooks.asked.size(), 2u);
        EXPECT_EQ(hooks.asked[0], Point(10, 20));
        EXPECT_EQ(hooks.asked[1], Point(30, 40));
        ASSERT_EQ(target->DragLeave(), S_OK);
    }
}

TEST_F(DropTargetTest, EnterMarksTheTargetAndLeaveClearsIt)
{
    // Names this window as the source. DragEnter then adds it as the target, and the two equal
    // handles are what makes the copy local.
    addSource(data, window.get());
    DWORD effect = DROPEFFECT_COPY;
    LogCapture log;
    ASSERT_EQ(target->DragEnter(data, MK_LBUTTON, screen(5, 5), &effect), S_OK);
    EXPECT_TRUE(log.contains("clipformat=Zorvel DataSource")) << log.text();
    EXPECT_TRUE(isLocalCopy(data));
    ASSERT_EQ(target->DragLeave(), S_OK);
    EXPECT_EQ(hooks.leaves, 1);
    EXPECT_EQ(hooks.pastes, 0);
    // Leaving wiped the target handle, while the source handle stayed for the next window the drag
    // enters.
    EXPECT_FALSE(isLocalCopy(data));
    // A later drop elsewhere finds the source, not this window.
    DropTarget* elsewhere = new DropTarget(other.get(), &hooks);
    effect = DROPEFFECT_COPY;
    Point at = other->toScreen(Point(7, 8));
    ASSERT_EQ(elsewhere->DragEnter(data, MK_LBUTTON, POINTL{at.x, at.y}, &effect), S_OK);
    EXPECT_EQ(elsewhere->Drop(data, 0, POINTL{at.x, at.y}, &effect), S_OK);
    EXPECT_FALSE(hooks.local);
    EXPECT_EQ(hooks.where, Point(7, 8));
    elsewhere->Release();
}

TEST_F(DropTargetTest, DropPastesAtTheClientPointAndReportsRefusal)
{
    struct Case {
        bool answer;
        HRESULT result;
        DWORD effect;
    } cases[] = {{true, S_OK, DROPEFFECT_MOVE}, {false, E_UNEXPECTED, DROPEFFECT_NONE}};
    std::string token = uniqueToken("drop");
    setData(data, payloadFormat(), &token[0], static_cast<unsigned int>(token.size() + 1));
    addSource(data, window.get());
    for (const Case& c : cases) {
        hooks.effect = DROPEFFECT_MOVE;
        hooks.pasteAnswer = c.answer;
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        ASSERT_EQ(target->DragEnter(data, MK_LBUTTON, screen(50, 60), &effect), S_OK);
        // Drops at another point than the enter used, so the point the hooks report must come from
        // Drop itself.
        EXPECT_EQ(target->Drop(data, 0, screen(70, 80), &effect), c.result);
        // A refused paste also resets the effect to none, so the source does not take the drop for
        // a completed move.
        EXPECT_EQ(effect, c.effect);
        EXPECT_EQ(hooks.where, Point(70, 80));
        EXPECT_EQ(hooks.payload, token);
        EXPECT_TRUE(hooks.local);
        EXPECT_EQ(hooks.target, static_cast<IBase*>(window.get()));
    }
    // The refused paste counts too: the hooks were called and then said no.
    EXPECT_EQ(hooks.pastes, 2);
}

struct MovesSeen {
    TestWindow* window;
    size_t count;
};

// Condition for pumpFor, which hands back the context pointer it was given. It turns true once the
// window has recorded more moves than the count noted before the wait.
bool movedAgain(void* context)
{
    MovesSeen* seen = static_cast<MovesSeen*>(context);
    return seen->window->moves.size() > seen->count;
}

// While the cursor rests, the window holding the capture gets the remembered
// point as a mouse move, 100 ms after the last enter or over.
TEST_F(DropTargetTest, HoverReplaysTheRestingPointToTheCapturingWindow)
{
    // The capture goes to the window that is not the drop target, so a move arriving there shows
    // that the replay follows the capture.
    SetCapture(other->getHandle());
    DWORD effect = DROPEFFECT_COPY;
    ASSERT_EQ(target->DragEnter(data, MK_LBUTTON, screen(15, 25), &effect), S_OK);
    ASSERT_EQ(target->DragOver(MK_LBUTTON, screen(40, 45), &effect), S_OK);
    // Forgets moves recorded while the drag was set up, so that the replay is the first one
    // counted.
    other->moves.clear();
    MovesSeen seen{other.get(), 0};
    ASSERT_TRUE(pumpFor(2000, movedAgain, &seen));
    // Enter and over came in quick succession, yet one move arrives and it carries the later
    // point: the over replaced what the enter had remembered.
    ASSERT_EQ(other->moves.size(), 1u);
    EXPECT_EQ(other->moves[0].keys, 0u);
    // The remembered point goes through screen coordinates into those of the capturing window.
    // With both windows framed alike and 220 pixels apart, x 40 becomes -180, so negative values
    // are normal here.
    EXPECT_EQ(other->moves[0].at, other->fromScreen(window->toScreen(Point(40, 45))));
    // One move per rest: the timer is one-shot.
    pumpFor(300);
    EXPECT_EQ(other->moves.size(), 1u);

    // Leaving stops the pending replay.
    ASSERT_EQ(target->DragOver(MK_LBUTTON, screen(41, 46), &effect), S_OK);
    ASSERT_EQ(target->DragLeave(), S_OK);
    // Waits three times the 100 ms delay, long enough for a replay that was not stopped to show
    // up.
    pumpFor(300);
    EXPECT_EQ(other->moves.size(), 1u);

    // Without a capture nobody is told.
    ReleaseCapture();
    other->moves.clear();
    window->moves.clear();
    ASSERT_EQ(target->DragEnter(data, MK_LBUTTON, screen(15, 25), &effect), S_OK);
    pumpFor(300);
    EXPECT_TRUE(other->moves.empty());
    EXPECT_TRUE(window->moves.empty());
    // Ends the drag that was entered above, so the target is not left in the middle of one.
    ASSERT_EQ(target->Drop(data, 0, screen(15, 25), &effect), S_OK);
}

TEST(DropTargetRegistration, WindowsRegisterOnceAndOtherObjectsNever)
{
    PasteHooks hooks;
    Reference<TestWindow> window = openWindow(Rect(100, 300, 200, 380));
    EXPECT_TRUE(registerDropTarget(window.get(), &hooks));
    EXPECT_FALSE(registerDropTarget(window.get(), &hooks));
    unregisterDropTarget(window.get());
    // Works again because unregistering forgot the window, where the second attempt above was
    // refused.
    EXPECT_TRUE(registerDropTarget(window.get(), &hooks));
    unregisterDropTarget(window.get());

    class NotAWindow : public IBase {};
    Reference<NotAWindow> plain(new NotAWindow());
    LogCapture log;
    EXPECT_FALSE(registerDropTarget(plain.get(), &hooks));
    EXPECT_TRUE(log.contains("TARGET IS NOT A WINDOW!\n"));
}

// Held registrations wait for the last release, which registers the windows
// kept and still there: not one unregistered or destroyed meanwhile.
TEST(DropTargetRegistration, HeldWindowsRegisterAtTheLastReleaseIfStillThere)
{
    PasteHooks hooks;
    Reference<TestWindow> kept = openWindow(Rect(220, 300, 300, 380));
    Reference<TestWindow> forgotten = openWindow(Rect(320, 300, 400, 380));
    Reference<TestWindow> gone = openWindow(Rect(420, 300, 500, 380));
    LogCapture log;
    // Holds are counted: two of them need two releases before a window is registered.
    holdDropTargets();
    holdDropTargets();
    EXPECT_TRUE(dropTargetsHeld());
    // While held, success means that the window was noted, not that OLE knows it yet. A second
    // request for the same window is refused just as it is without a hold.
    EXPECT_TRUE(registerDropTarget(kept.get(), &hooks));
    EXPECT_FALSE(registerDropTarget(kept.get(), &hooks));
    EXPECT_TRUE(registerDropTarget(forgotten.get(), &hooks));
    EXPECT_TRUE(registerDropTarget(gone.get(), &hooks));
    unregisterDropTarget(forgotten.get());
    // The note for this window outlives its handle, so the last release has to pass over it, and
    // does so without logging a failure.
    gone->destroy();
    EXPECT_FALSE(dropTargetRegistered(kept->getHandle()));

    releaseDropTargets();
    EXPECT_TRUE(dropTargetsHeld());
    EXPECT_FALSE(dropTargetRegistered(kept->getHandle()));
    releaseDropTargets();
    EXPECT_FALSE(dropTargetsHeld());
    EXPECT_TRUE(dropTargetRegistered(kept->getHandle()));
    EXPECT_FALSE(dropTargetRegistered(forgotten->getHandle()));
    EXPECT_FALSE(log.contains("not registered"));
    // An extra release holds nothing back afterwards.
    releaseDropTargets();
    // If the extra release had pushed the count below zero, the state would be off from here on.
    // Registration taking effect at once shows that it stayed at zero.
    EXPECT_TRUE(registerDropTarget(forgotten.get(), &hooks));
    EXPECT_TRUE(dropTargetRegistered(forgotten->getHandle()));
    unregisterDropTarget(kept.get());
    unregisterDropTarget(forgotten.get());
}

// The drags below are driven from a thread timer inside DoDragDrop's loop
// (SystemDrag): the cursor moves with SetCursorPos and the button state is
// the thread's keyboard state, which OLE reads for the buttons.

// Real drags, each ended by releasing the button over one of three windows:
// two that take drops and one that does not.
TEST(Dragging, ADragCarriesTheDataAndTheEffectToTheWindowUnderTheCursor)
{
    Reference<TestWindow> from = openWindow(Rect(100, 420, 300, 560), true);
    Reference<TestWindow> to = openWindow(Rect(400, 420, 600, 560), true);
    Reference<TestWindow> bare = openWindow(Rect(700, 420, 900, 560), true);
    // Above any window another test program shows meanwhile.
    for (IWindow* w : {from.get(), to.get(), bare.get()})
        SetWindowPos(w->getHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    enum End { SELF, OTHER, BARE };
    struct Case {
        End end;
        unsigned int effect;
        bool dropped;
        int commits;
        int pastes;
        bool local;
    } cases[] = {
        {OTHER, DROPEFFECT_MOVE, true, 1, 1, false},
        {SELF, DROPEFFECT_COPY, true, 1, 1, true},
        // Copy and move together is no drop in a drag.
        {OTHER, DROPEFFECT_COPY | DROPEFFECT_MOVE, false, 0, 0, false},
        {BARE, DROPEFFECT_COPY, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        // New hooks for each case, so counts start at zero. Both windows are unregistered before
        // these go out of scope.
        PasteHooks paste;
        paste.effect = c.effect;
        ASSERT_TRUE(registerDropTarget(from.get(), &paste));
        ASSERT_TRUE(registerDropTarget(to.get(), &paste));
        Reference<CopyHooks> copy(new CopyHooks());
        copy->payload = uniqueToken("drag");
        IWindow* endWindow = c.end == SELF ? from.get() : c.end == OTHER ? to.get() : bare.get();

        Point start = from->toScreen(Point(50, 50));
        Point away = to->toScreen(Point(10, 10));
        Point over = endWindow->toScreen(Point(60, 70));
        std::vector<POINT> path;
        // Out of the source window first, so that a drop onto it is a return.
        for (int i = 1; i <= 3; ++i)
            path.push_back(POINT{start.x + (away.x - start.x) * i / 3, start.y + (away.y - start.y) * i / 3});
        // Multiplying before dividing makes the third step land exactly on the end point. For
        // OTHER the leg runs from (10, 10) to (60, 70) in the client area, and its first step is
        // (26, 30).
        for (int i = 1; i <= 3; ++i)
            path.push_back(POINT{away.x + (over.x - away.x) * i / 3, away.y + (over.y - away.y) * i / 3});
        // Repeats the end point so that the cursor already rests there during the last steps.
        for (int i = 0; i < 3; ++i)
            path.push_back(POINT{over.x, over.y});
        bool dropped;
        {
            SystemDrag drag(POINT{start.x, start.y}, path);
            // Does not return until the drag is over, so the object that moves the cursor has to
            // exist before the call and is removed right after it.
            dropped = doDragging(from.get(), copy.get(), Point(50, 50));
        }
        unregisterDropTarget(from.get());
        unregisterDropTarget(to.get());

        SCOPED_TRACE(c.end);
        EXPECT_EQ(dropped, c.dropped);
        EXPECT_EQ(copy->copies, 1);
        EXPECT_EQ(copy->commits, c.commits);
        // The data object is let go after a failed drag as well as after a drop.
        EXPECT_EQ(copy->released, 1);
        ASSERT_EQ(paste.pastes, c.pastes);
        if (c.pastes) {
            EXPECT_EQ(paste.payload, copy->payload);
            EXPECT_EQ(paste.local, c.local);
            EXPECT_EQ(paste.target, static_cast<IBase*>(endWindow));
            // The paste is told the effects the source allows, not the one the target chose: the
            // move case and the copy case both expect copy and move together.
            EXPECT_EQ(paste.dropEffect, static_cast<unsigned int>(DROPEFFECT_COPY | DROPEFFECT_MOVE));
            EXPECT_EQ(paste.where, Point(60, 70));
        }
        pumpPending();
    }
}

// The window paints its image in its own coordinates; the record describes
// the bitmap for the shell's drag-image helper.
TEST(DragImage, TheWindowPaintsInItsOwnCoordinates)
{
    Reference<DragImage> image(new DragImage());
    {
        // The inner scope lets go of this DC before the pixels are read, because a bitmap can be
        // selected into only one DC at a time.
        Reference<IDC> dc(image->beginImage(Rect(10, 20, 40, 60), Point(5, 6), Color(255, 0, 255)));
        ASSERT_TRUE(dc);
        Reference<IBrush> white(createSolidBrush(Color(255, 255, 255)));
        Reference<IBrush> blue(createSolidBrush(Color(0, 0, 255)));
        dc->fillRect(Rect(10, 20, 40, 60), white);
        dc->fillRect(Rect(10, 20, 20, 30), blue);
    }
    SHDRAGIMAGE* record = image->record();
    // The size is that of the rectangle: 40 - 10 is 30 wide and 60 - 20 is 40 high. The offset
    // below is stored as given, without the rectangle's origin being taken off.
    EXPECT_EQ(record->sizeDragImage.cx, 30);
    EXPECT_EQ(record->sizeDragImage.cy, 40);
    EXPECT_EQ(record->ptOffset.x, 5);
    EXPECT_EQ(record->ptOffset.y, 6);
    EXPECT_EQ(record->crColorKey, RGB(255, 0, 255));
    ASSERT_NE(record->hbmpDragImage, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, record->hbmpDragImage);
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(memory, 9, 9), RGB(0, 0, 255));
    // The blue square from (10, 20) to (20, 30) lands on bitmap pixels 0 to 9, since right and
    // bottom edges are exclusive. Pixel (10, 10) is the first one diagonally outside it.
    EXPECT_EQ(GetPixel(memory, 10, 10), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(memory, 29, 39), RGB(255, 255, 255));
    // Takes the bitmap out of the DC first, since a bitmap that is still selected cannot be
    // deleted by its owner.
    SelectObject(memory, old);
    DeleteDC(memory);
}

TEST(Dragging, NothingToDragStartsNoDrag)
{
    Reference<TestWindow> from = openWindow(Rect(100, 420, 300, 560));
    Reference<CopyHooks> copy(new CopyHooks());
    // No SystemDrag is needed to move the cursor, because the call returns before a drag loop
    // begins.
    EXPECT_FALSE(doDragging(from.get(), copy.get(), Point(1, 1)));
    EXPECT_EQ(copy->copies, 1);
    // The hooks were asked once and gave nothing, so the data object ended empty, and an empty one
    // does not report its end.
    EXPECT_EQ(copy->released, 0);
}

} // namespace

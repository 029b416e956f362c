// Message routing of the window procedure: keyboard to the toolkit focus,
// mouse to lightweight windows, WM_COMMAND and WM_NOTIFY to the notifier.
#include <gtest/gtest.h>

#include "kwt/gdi/dc.h"
#include "kwt/window/null_window.h"
#include "kwt/window/msg_event.h"
#include "kwt/window/window_event.h"
#include "kwt/window/window_notifier.h"
#include "tests/kwt_window/window_fixtures.h"
#include "tests/support/log_capture.h"

namespace {

// Sends window messages straight to a real frame and checks which lightweight box, listener or
// native answer they end in. The fixture gives its tests a realized frame with two tab-stop boxes,
// a above b, that do not overlap, so a point in the host's client area picks out one of them.
// Boxes and Recorder listeners store what reaches them, and the tests compare those stores after
// SendMessage returns. The later tests build their own windows to check notifier matching, null
// windows and creations that are refused. Focus and capture are read through static IWindow calls,
// so a test must not leave them pointing at its windows.
struct FocusFixture : public ::testing::Test {
    void SetUp() override
    {
        frame = new Frame();
        a = new Box("a");
        b = new Box("b");
        a->setTabStop(true);
        b->setTabStop(true);
        frame->add(a);
        frame->add(b);
        frame->create(nullptr);
        a->setBounds(nullptr, Rect(10, 10, 60, 40), 0);
        b->setBounds(nullptr, Rect(10, 50, 60, 80), 0);
        pumpPending();
    }
    void TearDown() override
    {
        // Destroyed while the fixture still holds its references, so the C++ objects outlive their
        // native window; the pump then clears messages still queued for it.
        frame->destroy();
        pumpPending();
    }
    Reference<Frame> frame;
    Reference<Box> a;
    Reference<Box> b;
};

TEST_F(FocusFixture, LightweightFocusReceivesTheHostsKeyboardMessages)
{
    ASSERT_TRUE(b->requestFocus());
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(IWindow::getFocusWindow(), b.get());
    // The native focus stays on the host, as a lightweight box has no handle of its own; the
    // toolkit focus decides which box gets the keys.
    EXPECT_EQ(GetFocus(), frame->getHandle());

    HWND h = frame->getHandle();
    // SendMessage to a window of the same thread calls its procedure directly, so the results can
    // be read at once. No message loop translates this key, so the one character recorded below
    // comes from the explicit WM_CHAR.
    EXPECT_EQ(SendMessageA(h, WM_KEYDOWN, 'Q', 0), 0);
    SendMessageA(h, WM_KEYUP, 'Q', 0);
    SendMessageA(h, WM_CHAR, 'q', 0);
    EXPECT_EQ(b->keys, std::vector<int>{'Q'});
    EXPECT_EQ(b->keysUp, std::vector<int>{'Q'});
    EXPECT_EQ(b->chars, std::vector<char>{'q'});
    EXPECT_TRUE(a->keys.empty());

    b->dialogCode = DLGC_WANTALLKEYS;
    EXPECT_EQ(SendMessageA(h, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);

    // A character also reaches the notifier's WM_CHAR listeners.
    Reference<Recorder> chars(new Recorder());
    // Argument 0 matches any argument, so the listener hears each WM_CHAR sent to b.
    getWindowNotifier()->addListener(b, chars, WM_CHAR, 0);
    SendMessageA(h, WM_CHAR, 'z', 0x55);
    ASSERT_EQ(chars->events.size(), 1u);
    MsgEvent* e = static_cast<MsgEvent*>(chars->events[0].get());
    EXPECT_EQ(e->getWParam(), static_cast<WPARAM>('z'));
    EXPECT_EQ(e->getLParam(), 0x55);
    // Removal names the same code and argument as the registration.
    getWindowNotifier()->removeListener(b, chars, WM_CHAR, 0);
}

TEST_F(FocusFixture, RequestFocusOnDisabledOrCurrentWindowChangesNothing)
{
    ASSERT_TRUE(a->requestFocus());
    // Taken once the focus is held, so an equal count later proves that a repeated request answers
    // true without a second gain notification.
    int gained = a->focusGained;
    EXPECT_TRUE(a->requestFocus());
    EXPECT_EQ(a->focusGained, gained);
    b->setEnabled(false);
    // The refusal must come before a loses anything: a failed request leaves the old focus window
    // in place.
    EXPECT_FALSE(b->requestFocus());
    EXPECT_TRUE(a->hasFocus());
    // Enabling the focus window also drops the focus.
    a->setEnabled(true);
    EXPECT_FALSE(a->hasFocus());
    EXPECT_GE(a->focusLost, 1);
}

TEST_F(FocusFixture, DeactivationDropsTheFocusAndTheNextSetFocusTakesTheNativeWindow)
{
    ASSERT_TRUE(a->requestFocus());
    int lost = a->focusLost;
    // Sent by hand, so no second window has to be activated; the loss must be reported exactly
    // once.
    SendMessageA(frame->getHandle(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(a->focusLost, lost + 1);
    EXPECT_FALSE(a->hasFocus());
    SendMessageA(frame->getHandle(), WM_SETFOCUS, 0, 0);
    // The frame became the focus window and passed it to its first tab stop.
    EXPECT_TRUE(a->hasFocus());
}

TEST_F(FocusFixture, HidingTheFocusWindowDropsTheFocus)
{
    ASSERT_TRUE(b->requestFocus());
    b->setVisible(false);
    EXPECT_FALSE(b->hasFocus());
    // Hiding must report one loss, not one for the hiding and another for the dropped focus.
    EXPECT_EQ(b->focusLost, 1);
}

TEST_F(FocusFixture, ClicksGoToTheDeepestEnabledLightweightAndUpToTheHost)
{
    Box* button = new Box("button");
    a->add(button);
    // Lies inside a, which spans 10..60 by 10..40, but is given in the frame's coordinates, not
    // relative to a.
    button->setBounds(nullptr, Rect(20, 20, 30, 30), 0);
    HWND h = frame->getHandle();
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 25));
    ASSERT_EQ(button->clicks.size(), 1u);
    EXPECT_EQ(button->clicks[0], Point(25, 25)) << "lightweights share the host's coordinates";
    EXPECT_TRUE(a->clicks.empty());

    button->setEnabled(false);
    // The point is still inside the button, so hit-testing has to pass over the disabled box and
    // settle on a.
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(26, 26));
    EXPECT_EQ(button->clicks.size(), 1u);
    ASSERT_EQ(a->clicks.size(), 1u) << "a disabled button passes the click to its ancestors";

    // With this off the click may travel on past a, but a must still see it first, so its count
    // goes from 1 to 2.
    a->consumeClicks = false;
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(26, 26));
    EXPECT_EQ(a->clicks.size(), 2u);

    // The capture window gets everything, wherever the point is.
    b->captureCursor();
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 25));
    EXPECT_EQ(b->clicks.size(), 1u);
    // The point lies in a, yet the search answers b while b holds the capture.
    EXPECT_EQ(frame->findMouseWindow(Point(25, 25)), b.get());
    // The capture is found through a static call and is not tied to this frame, so it is given
    // back before the fixture is torn down.
    b->releaseCursor();
    EXPECT_EQ(IWindow::getCaptureWindow(), nullptr);
}

TEST_F(FocusFixture, TheCursorIsChosenOnMouseMovesOnly)
{
    HWND h = frame->getHandle();
    b->cursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_CROSS));
    // Answering 1 tells the system that the cursor is settled, which keeps it from putting the
    // class cursor back before the mouse move is handled.
    EXPECT_EQ(SendMessageA(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
    EXPECT_EQ(b->cursorQueries, 0);
    SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(20, 60));
    EXPECT_EQ(b->cursorQueries, 1);
    // Handles can be compared because LoadCursor returns the same shared handle for a system
    // cursor each time.
    EXPECT_EQ(GetCursor(), b->cursor);
    SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(a->cursorQueries, 1);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
}

TEST_F(FocusFixture, WheelGoesToTheWindowUnderTheScreenPoint)
{
    // WM_MOUSEWHEEL carries screen coordinates, unlike the button messages, which carry client
    // ones.
    Point screen = frame->toScreen(Point(30, 65));
    // The rotation travels in the high word: -120 becomes 0xFF88 there and has to be read back as
    // a signed value.
    SendMessageA(frame->getHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)),
                 MAKELPARAM(screen.x, screen.y));
    ASSERT_EQ(b->wheel.size(), 1u);
    // The 30 is the client x again, so the screen point was converted back, and -120 shows that
    // the sign survived.
    EXPECT_EQ(b->wheel[0], Point(30, -120));
    EXPECT_TRUE(a->wheel.empty());
}

TEST_F(FocusFixture, CommandAndNotifyReachTheSendersListeners)
{
    // A native child control as the sender.
    class Control : public IWindow {
    public:
        // Realizing makes a native BUTTON, a class whose window procedure belongs to the system.
        void realize(IWindow* parent) override { createWindow(parent, string("BUTTON"), WS_CHILD, 0, nullptr, false); }
    };
    Reference<Control> control(new Control());
    // The frame is already realized, so adding the control creates its native window at once.
    frame->add(control);
    ASSERT_TRUE(control->isRealized());
    EXPECT_EQ(IWindow::findWindow(control->getHandle()), control.get()) << "a system class is attached";

    Reference<Recorder> commands(new Recorder());
    Reference<Recorder> clicks(new Recorder()); // double clicks only
    getWindowNotifier()->addListener(control, commands, WM_COMMAND, 0);
    // BN_CLICKED is 0, the same value as the match-all argument, so a filter can only be shown
    // with another code such as BN_DBLCLK.
    getWindowNotifier()->addListener(control, clicks, WM_COMMAND, BN_DBLCLK);
    HWND h = frame->getHandle();
    // The low word holds the command id and the high word the notification code. This one matches
    // both listeners, the next one just the listener with argument 0, hence two events against
    // one.
    SendMessageA(h, WM_COMMAND, MAKEWPARAM(77, BN_DBLCLK), reinterpret_cast<LPARAM>(control->getHandle()));
    SendMessageA(h, WM_COMMAND, MAKEWPARAM(78, BN_CLICKED), reinterpret_cast<LPARAM>(control->getHandle()));
    ASSERT_EQ(commands->events.size(), 2u);
    EXPECT_EQ(clicks->events.size(), 1u);
    WindowEvent* e = static_cast<WindowEvent*>(commands->events[1].get());
    EXPECT_EQ(e->getWindow(), control.get());
    EXPECT_EQ(e->getCommandId(), 78u);
    EXPECT_EQ(e->getArgument(), static_cast<unsigned int>(BN_CLICKED));

    // WM_NOTIFY: the event's result is the answer; 4 passes it on.
    Reference<Recorder> notes(new Recorder());
    notes->onCall = [](Recorder*, IEvent* ev) { static_cast<WindowEvent*>(ev)->setResult(4); };
    getWindowNotifier()->addListener(control, notes, WM_NOTIFY, 0);
    // May live on the stack, because SendMessage returns after the handlers have run.
    NMHDR header;
    header.hwndFrom = control->getHandle();
    header.idFrom = 5;
    header.code = static_cast<UINT>(-2);
    frame->messages.clear();
    LRESULT r = SendMessageA(h, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(r, 0) << "passed on to the default procedure";
    ASSERT_EQ(notes->events.size(), 1u);
    EXPECT_EQ(static_cast<WindowEvent*>(notes->events[0].get())->getData(), reinterpret_cast<uint64_t>(&header));
    // Any answer other than 4 is to come back to the sender unchanged, shown here with 9.
    notes->onCall = [](Recorder*, IEvent* ev) { static_cast<WindowEvent*>(ev)->setResult(9); };
    EXPECT_EQ(SendMessageA(h, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header)), 9);

    // The control's destruction tells its destroy listeners and forgets it.
    Reference<Recorder> gone(new Recorder());
    control->addDestroyListener(gone);
    control->destroy();
    EXPECT_EQ(gone->events.size(), 1u);
    // The test never removed its three registrations for the control, so zero shows that
    // destruction dropped them.
    EXPECT_EQ(getWindowNotifier()->countListeners(control), 0u);
    EXPECT_EQ(control->getParent(), nullptr);
}

TEST(WindowNotifier, ListenersRemovedDuringANotificationAreStillCalledWhenLater)
{
    // Never realized: the notifier keys its records by the window object and needs no handle.
    Reference<Box> w(new Box());
    WindowNotifier* n = getWindowNotifier();
    Reference<Recorder> first(new Recorder());
    Reference<Recorder> second(new Recorder());
    Reference<Recorder> third(new Recorder());
    // Static, so that the lambda below can name them without a capture.
    static Recorder* victim;
    static IWindow* window;
    victim = second;
    window = w;
    first->onCall = [](Recorder*, IEvent*) { getWindowNotifier()->removeListener(window, victim, 0, 0); };
    n->addListener(w, first, 0, 0);
    n->addListener(w, second, 0, 0);
    n->addListener(w, third, 273, 5);
    Reference<IEvent> e(createWindowEvent(w, 273, 5));
    // Entries run in the order added: first matches by its zeros and removes second, second is
    // still called, and third matches 273 and 5 exactly.
    n->notify(w, 273, 5, e);
    EXPECT_EQ(first->events.size(), 1u);
    EXPECT_EQ(second->events.size(), 1u) << "removed while the walk had not reached it";
    EXPECT_EQ(third->events.size(), 1u);
    EXPECT_EQ(n->countListeners(w), 2u);
    EXPECT_EQ(second->getReferenceCount(), 1) << "the record let go of the listener";

    // The expected counts are running totals. The call above made 1 and the first case makes 2;
    // the others differ in code or argument. The last one shows that 0 is a wildcard in a
    // registration, not in a notification.
    struct Case {
        unsigned int code, argument;
        size_t thirdCalls;
    } cases[] = {{273, 5, 2}, {273, 6, 2}, {78, 5, 2}, {273, 0, 2}};
    for (const Case& c : cases) {
        n->notify(w, c.code, c.argument, e);
        EXPECT_EQ(third->events.size(), c.thirdCalls) << c.code << "/" << c.argument;
    }
    // One call from the first notification and four from the cases.
    EXPECT_EQ(first->events.size(), 5u) << "code and argument 0 match everything";
    n->removeWindow(w);
    EXPECT_EQ(n->countListeners(w), 0u);
    EXPECT_EQ(first->getReferenceCount(), 1);
}

TEST(NullWindow, ForwardsOnlyItsMessageToItsListener)
{
    Reference<Recorder> r(new Recorder());
    // Lies in the range from WM_APP up that is left to applications, so no system message can be
    // mistaken for it.
    const unsigned int id = 0x8001;
    IWindow* w = createNullWindow(id, r);
    ASSERT_NE(w, nullptr);
    // Keeps the object alive after destroy, so that its count can still be read.
    Reference<IWindow> hold(w);
    EXPECT_EQ(w->getClass(), string("quendrix_null"));
    EXPECT_FALSE(IsWindowVisible(w->getHandle()));
    EXPECT_EQ(SendMessageA(w->getHandle(), id, 12, 34), 0);
    // A neighbouring message must not be forwarded. The sent and the posted id make two events;
    // the posted one arrives during the pump.
    SendMessageA(w->getHandle(), id + 1, 1, 1);
    PostMessageA(w->getHandle(), id, 56, 78);
    pumpPending();
    ASSERT_EQ(r->events.size(), 2u);
    MsgEvent* e = static_cast<MsgEvent*>(r->events[1].get());
    EXPECT_EQ(e->getSource(), static_cast<IBase*>(w));
    EXPECT_EQ(e->getWParam(), 56u);
    EXPECT_EQ(e->getLParam(), 78);
    // Lets go of the recorded events, whose source is w, before the reference count is taken.
    r->events.clear();
    w->destroy();
    EXPECT_EQ(hold->getReferenceCount(), 1) << "the native window's reference went with it";
}

// EnumWindows callback. The parameter points to the handle looked for: a match overwrites it with
// null and ends the walk, so a handle left unchanged means it was not listed.
BOOL CALLBACK findTopLevel(HWND w, LPARAM sought)
{
    if (w != *reinterpret_cast<HWND*>(sought))
        return TRUE;
    *reinterpret_cast<HWND*>(sought) = nullptr;
    return FALSE;
}

// Sockets, timers and replies go through null windows, a connection makes
// two: each must be message-only, for a hidden top-level window costs a
// place on the desktop and, under an X server, a display window of its own.
TEST(NullWindow, IsMessageOnlyAndOffTheDesktop)
{
    IWindow* w = createNullWindow(0x8001, nullptr);
    ASSERT_NE(w, nullptr);
    Reference<IWindow> hold(w);
    const HWND handle = w->getHandle();
    bool messageOnly = false;
    // Several null windows may exist at once, so the search resumes after each match until it
    // meets this handle.
    for (HWND m = FindWindowExA(HWND_MESSAGE, nullptr, "quendrix_null", nullptr); m && !messageOnly;
         m = FindWindowExA(HWND_MESSAGE, m, "quendrix_null", nullptr))
        messageOnly = m == handle;
    EXPECT_TRUE(messageOnly);
    HWND sought = handle;
    EnumWindows(findTopLevel, reinterpret_cast<LPARAM>(&sought));
    EXPECT_EQ(sought, handle) << "listed among the desktop's top-level windows";
    w->destroy();
}

// A creation that Windows refuses after the window procedure saw
// WM_NCCREATE gives back only the reference it took: the object lives on
// in its holder's hands, without a handle, and can be created again.
TEST(WindowCreation, ARefusedCreationKeepsTheObjectAndItsCount)
{
    struct Case {
        const char* what;
        unsigned int refusedAt;
        LRESULT answer;
    };
    // Static, so that the handler below can read the running case without a capture.
    static Case current;
    // The two refusals come at different stages: FALSE stops the creation at its first step, while
    // -1 makes the system destroy a window that already exists. Both must leave the same count.
    const Case cases[] = {
        {"WM_NCCREATE answers FALSE", WM_NCCREATE, FALSE},
        {"WM_CREATE answers -1", WM_CREATE, -1},
    };
    for (const Case& c : cases) {
        current = c;
        LogCapture log;
        Reference<Frame> frame(new Frame());
        // Returning true makes the stored result the answer; false leaves the message to the
        // normal handling.
        frame->msgHandler = [](unsigned int msg, WPARAM, LPARAM, LRESULT* result) {
            if (msg != current.refusedAt)
                return false;
            *result = current.answer;
            return true;
        };
        frame->create(nullptr);
        EXPECT_EQ(nullptr, getWindowHandle(frame.get())) << c.what;
        EXPECT_EQ(1, frame->getReferenceCount()) << c.what;
        EXPECT_TRUE(log.contains("ERROR: createWindow failed")) << c.what;
        ASSERT_FALSE(frame->messages.empty()) << c.what;
        EXPECT_EQ(static_cast<unsigned int>(WM_NCCREATE), frame->messages[0]) << c.what;

        // Without the handler the second creation of the same object can go through.
        frame->msgHandler = nullptr;
        frame->create(nullptr);
        ASSERT_NE(nullptr, frame->getHandle()) << c.what;
        EXPECT_EQ(2, frame->getReferenceCount()) << c.what << ": the native window holds one";
        frame->destroy();
        // Pumped before the count is read, so that messages left over from the destruction are
        // dealt with.
        pumpPending();
        EXPECT_EQ(1, frame->getReferenceCount()) << c.what;
    }
}

} // namespace

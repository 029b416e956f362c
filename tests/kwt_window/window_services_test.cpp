// The services beside IWindow: deferred moves, the toolkit classes, centring,
// frame sizes, text conversion and the object link.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include "kwt/gdi/icon.h"
#include "kwt/window/bounds_context.h"
#include "kwt/window/wide_text.h"
#include "kwt/window/window_class.h"
#include "tests/kwt_window/window_fixtures.h"
#include "tests/support/log_capture.h"

namespace {

// Checks what surrounds a window: moves gathered in a bounds context, centring and frame
// arithmetic, finding the object behind a handle, UTF-8 conversion and class registration. Panes
// are native children, so their moves pass through the system, and a derived pane counts the
// position messages to tell a real move from a skipped one. Moves given to a context take effect
// when its last reference goes, which is why the contexts live in inner blocks. Window classes
// stay registered after a test, so each registration uses a name of its own.
class Pane : public IWindow {
public:
    void realize(IWindow* parent) override { createPane(parent); }
};

TEST(WindowServices, BoundsContextMovesNativeChildrenTogether)
{
    Reference<Frame> frame(new Frame());
    Reference<Pane> left(new Pane()), right(new Pane());
    frame->add(left);
    frame->add(right);
    frame->create(nullptr);
    EXPECT_EQ(left->getClass(), string("quendrix_pane"));
    // A class background may be a system colour index plus one in place of a brush handle.
    EXPECT_EQ(GetClassLongPtrA(left->getHandle(), GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
    EXPECT_TRUE(left->getExStyle() & WS_EX_CONTROLPARENT);
    {
        // The block sets the moment of the move: its closing brace drops the context's last
        // reference, and both panes then take their places.
        Reference<IBoundsContext> context(createBoundsContext());
        ASSERT_NE(context->getHandle(), nullptr);
        EXPECT_TRUE(left->setBounds(context, Rect(0, 0, 50, 40), 0));
        EXPECT_TRUE(right->setBounds(context, Rect(60, 0, 110, 40), 0));
        EXPECT_NE(right->getBounds(), Rect(60, 0, 110, 40)) << "deferred until the context goes";
    }
    EXPECT_EQ(left->getBounds(), Rect(0, 0, 50, 40)) << "in the parent's client coordinates";
    EXPECT_EQ(right->getBounds(), Rect(60, 0, 110, 40));
    // A context without a handle falls back to moving at once.
    Reference<IBoundsContext> empty(createBoundsContext());
    empty->setHandle(nullptr);
    EXPECT_TRUE(right->setBounds(empty, Rect(70, 5, 120, 45), 0));
    EXPECT_EQ(right->getBounds(), Rect(70, 5, 120, 45));
    frame->destroy();
}

// A native pane that counts the position changes the system sends it.
class CountingPane : public Pane {
public:
    // Counts without calling the base.
    void layout() override { ++layouts; }
    bool onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // The system sends this before it applies a position change, so a count of zero means it
        // was never asked.
        if (msg == WM_WINDOWPOSCHANGING)
            ++positionChanges;
        return Pane::onMsg(msg, wParam, lParam, result);
    }
    int layouts = 0;
    int positionChanges = 0;
};

TEST(WindowServices, ANativeWindowAlreadyInPlaceIsOnlyLaidOut)
{
    const Rect at(10, 10, 60, 50);
    // The same 50 by 40 size moved 10 to the right, so these cases differ in position alone.
    const Rect elsewhere(20, 10, 70, 50);
    struct Case {
        const char* what;
        bool inContext;
        bool movedFirst; // to elsewhere, in the same context, before the move to the target
        Rect to;
        int flags;
        // Whether a WM_WINDOWPOSCHANGING is expected at the pane.
        bool reachesSystem;
        Rect final;
    };
    // The third case is the delicate one: the pane still reports its old place while the context
    // holds a move away, so skipping the second move would leave it elsewhere. A frame change has
    // to reach the system even for an unchanged rectangle.
    const Case cases[] = {
        {"in place", false, false, at, 0, false, at},
        {"in place, in a context holding no moves", true, false, at, 0, false, at},
        {"back in place after a move the context holds", true, true, at, 0, true, at},
        {"in place with a frame change", false, false, at, SWP_FRAMECHANGED, true, at},
        {"moved", false, false, elsewhere, 0, true, elsewhere},
        {"moved in a context", true, false, elsewhere, 0, true, elsewhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reference<Frame> frame(new Frame());
        Reference<CountingPane> pane(new CountingPane());
        frame->add(pane);
        frame->create(nullptr);
        ASSERT_TRUE(pane->setBounds(nullptr, at, 0));
        ASSERT_EQ(pane->getBounds(), at);
        // Cleared after the pane was put in place, so that creation and the first move are not
        // counted.
        pane->layouts = 0;
        pane->positionChanges = 0;
        if (c.inContext) {
            Reference<IBoundsContext> context(createBoundsContext());
            ASSERT_NE(context->getHandle(), nullptr);
            if (c.movedFirst) {
                EXPECT_TRUE(pane->setBounds(context, elsewhere, 0));
            }
            EXPECT_TRUE(pane->setBounds(context, c.to, c.flags));
        } else {
            EXPECT_TRUE(pane->setBounds(nullptr, c.to, c.flags));
        }
        // Read after the context's block has ended, when its moves have been applied.
        EXPECT_EQ(pane->getBounds(), c.final);
        EXPECT_EQ(pane->positionChanges > 0, c.reachesSystem);
        // When the system is not asked, no position message can trigger the layout, so setBounds
        // has to call it itself, once.
        if (!c.reachesSystem) {
            EXPECT_EQ(pane->layouts, 1) << "laid out all the same";
        }
        frame->destroy();
    }
}

TEST(WindowServices, CentringAndFrameSizes)
{
    Reference<Frame> over(new Frame(Rect(100, 100, 500, 400)));
    over->create(nullptr);
    Reference<Frame> box(new Frame());
    box->create(nullptr);
    centerWindow(box, Point(200, 100), over);
    // The target spans 100..500 by 100..400 with its centre at (300, 250); half of 200 by 100
    // taken off gives the corner (200, 200).
    EXPECT_EQ(box->getBounds(), Rect(200, 200, 400, 300));
    Point client(123, 77);
    Point frameSize = over->clientAreaToFrame(client);
    EXPECT_GT(frameSize.x, client.x);
    EXPECT_GT(frameSize.y, client.y);
    EXPECT_EQ(over->frameToClientArea(frameSize), client);
    // Smaller than the frame itself: the result stops at zero and does not go negative.
    EXPECT_EQ(over->frameToClientArea(Point(1, 1)), Point(0, 0));
    over->destroy();
    box->destroy();
}

TEST(WindowServices, OnlyThisProcessesWindowsAreFound)
{
    Reference<Frame> frame(new Frame());
    frame->create(nullptr);
    ASSERT_NE(windowPropertyName(), nullptr);
    // The desktop belongs to another process: a property there is ignored.
    HWND desktop = GetDesktopWindow();
    // The planted value is a valid window pointer, so a lookup without the process check would
    // return the frame here, not null.
    SetPropA(desktop, windowPropertyName(), static_cast<HANDLE>(static_cast<IWindow*>(frame)));
    EXPECT_EQ(IWindow::findWindow(desktop), nullptr);
    // The desktop outlives the test, so the property must not stay on it.
    RemovePropA(desktop, windowPropertyName());
    EXPECT_EQ(IWindow::findWindow(frame->getHandle()), frame.get());
    frame->destroy();
    EXPECT_EQ(IWindow::findWindow(nullptr), nullptr);
}

TEST(WideText, ConvertsUtf8BothWaysAndEmptiesFailures)
{
    EXPECT_EQ(fromWide(nullptr, 5), string());
    EXPECT_EQ(fromWide(L"abc", 0), string());
    // The largest length stands for a zero-terminated string; any other counts wide characters, so
    // 2 gives "ca" below.
    EXPECT_EQ(fromWide(L"caf\u00e9", 0xFFFFFFFFu), string("caf\xC3\xA9"));
    EXPECT_EQ(fromWide(L"caf\u00e9", 2), string("ca"));
    wchar_t* w = toWide(string("\xE4\xB8\xAD!"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::wstring(w), std::wstring(L"\u4e2d!"));
    // The converted text belongs to the caller, who releases it with free.
    free(w);
    // Empty text still yields an allocated buffer holding just the terminator, so null remains a
    // sign of failure.
    w = toWide(string());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w[0], 0);
    free(w);
}

} // namespace

namespace {

TEST(WindowServices, FailuresAreLogged)
{
    class Broken : public IWindow {
    public:
        void realize(IWindow*) override
        {
            ok = createWindow(nullptr, string("no_such_class"), WS_POPUP, 0, nullptr, false);
        }
        // Starts true, so finding it false proves that realize ran and that createWindow reported
        // the failure.
        bool ok = true;
    };
    LogCapture log;
    Reference<Broken> broken(new Broken());
    broken->create(nullptr);
    EXPECT_FALSE(broken->ok);
    EXPECT_FALSE(broken->isRealized());
    EXPECT_TRUE(log.contains("ERROR: createWindow failed error=")) << log.text();

    // Emptied so that the next check cannot be met by earlier lines.
    log.clear();
    EXPECT_TRUE(createWindowClass(string("kwt_test_class"), 0, nullptr, nullptr, 0, 0));
    EXPECT_TRUE(log.contains("creating Window Class kwt_test_class\n"));
    EXPECT_FALSE(createWindowClass(string("kwt_test_class"), 0, nullptr, nullptr, 0, 0)) << "already registered";
}

// The class carries the icon's own small handle as its small icon: left
// without one, the system makes a copy from the resource at every
// registration.
TEST(WindowServices, ClassesShowTheIconsOwnSmallHandle)
{
    // Builds a one-bit icon of up to 32 by 32: a row of 32 pixels takes 4 bytes, so 32 * 4 bytes
    // cover the larger size and more than cover 16.
    auto square = [](int size) {
        unsigned char andBits[32 * 4] = {};
        unsigned char xorBits[32 * 4];
        memset(xorBits, 0xa5, sizeof xorBits);
        return CreateIcon(nullptr, size, size, 1, 1, andBits, xorBits);
    };
    // With another small-icon size the expected handles below would no longer follow, so the test
    // stops here.
    ASSERT_EQ(16, GetSystemMetrics(SM_CXSMICON)) << "the cases assume the small size of 16";
    const struct {
        const char* name;
        bool with16;
        bool with32;
    } cases[] = {
        {"kwt_icon_none", false, false},
        {"kwt_icon_16", true, false},
        {"kwt_icon_16_32", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty in the first case, where the class must show no icon at all.
        Reference<IIcon> icon;
        if (c.with16)
            icon = new IIcon(square(16), nullptr, nullptr, c.with32 ? square(32) : nullptr);
        ASSERT_TRUE(createWindowClass(string(c.name), 0, nullptr, icon, 0, 0));
        WNDCLASSEXA wc = {};
        // GetClassInfoExA needs the structure's size filled in before the call.
        wc.cbSize = sizeof wc;
        ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), c.name, &wc));
        const HICON small = icon ? icon->getHandle() : nullptr;
        EXPECT_EQ(small, wc.hIcon);
        // Equal handles, not merely equal pictures: a copy made by the system would have a handle
        // of its own.
        EXPECT_EQ(small, wc.hIconSm);
    }
}

} // namespace

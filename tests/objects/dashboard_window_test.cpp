// The dashboard strip in a test host window: applets side by side from the
// right with what does not fit hidden, its menus through a scripted popup,
// Remove, a real drag that reorders the applets, the value room that only
// grows, a restore of the saved applets in order, and a monitor applet that
// follows its object and lets go of it.
#include <ole2.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/dashboard/applet_window.h"
#include "api/dashboard/dashboard.h"
#include "api/dashboard/dashboard_layout.h"
#include "api/object/object.h"
#include "api/object/object_owner.h"
#include "foundation/member.h"
#include "foundation/member_type.h"
#include "kwt/persist/settings_message.h"
#include "kwt/persist/settings_store.h"
#include "tests/kwt_edit/send_keys.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/gui_pump.h"
#include "tests/support/log_capture.h"
#include "tests/support/screenshot.h"
#include "tests/support/system_drag.h"
#include "tests/table/menu_script.h"
#include "views/convertor.h"
#include "tests/support/std_text.h"

namespace {

// An applet with a fixed label, counting the windows it made.
class LabelApplet : public IApplet {
public:
    explicit LabelApplet(const char* label) : label(label) {}
    IWindow* createWindow(Dashboard* dashboard) override
    {
        ++made;
        return new AppletWindow(dashboard, string(label));
    }
    const char* label;
    int made = 0;
};

// One object whose owner keeps its listeners and tells them of a change.
class OneObject : public IObject {
public:
    IPacker* getPacker() override { return nullptr; }
    uint32_t number = 7;
};
class OneOwner : public IObjectOwner {
public:
    void addListener(IObject*, EventListener* listener) override { listeners.push_back(listener); }
    void removeListener(IObject*, EventListener* listener) override
    {
        for (size_t i = 0; i < listeners.size(); ++i)
            if (listeners[i] == listener) {
                listeners.erase(listeners.begin() + static_cast<long>(i));
                return;
            }
    }
    void commitChanges(IObject*, EventListener*) override {}
    void refreshObject(IObject*, uint32_t) override {}
    bool isReady() override { return true; }
    bool canChange() override { return false; }
    string getProviderName() override { return string(); }
    void notifyChanged(IObject*) override
    {
        std::vector<EventListener*> now = listeners;
        for (EventListener* l : now)
            l->onEvent(nullptr);
    }
    std::vector<EventListener*> listeners;
};
// A number as that many 'x' characters: widths follow the value.
class XConvertor : public IConvertor {
public:
    string format(const void* value) override
    {
        return string(std::string(*static_cast<const uint32_t*>(value), 'x').c_str());
    }
    void parse(void*, const string&) override {}
    bool validate(const string&) override { return true; }
    bool hasValue(const void*) override { return true; }
    void setDefault(void*) override {}
    string describe() override { return string("x"); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override
    {
        return *static_cast<const uint32_t*>(a) < *static_cast<const uint32_t*>(b);
    }
};

class DashboardWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSettings();
        board = showBoard();
    }
    void TearDown() override
    {
        // The board only lets go of its native children: the strip is
        // destroyed here, which ends it as the current dashboard.
        while (Dashboard* d = currentDashboard())
            d->destroy();
        clearBoard(board.get());
        pumpPending();
        resetSettings();
    }
    // A dashboard on the board with the applets registered.
    Dashboard* make(const std::vector<Reference<LabelApplet>>& applets, int width)
    {
        Dashboard* d = createDashboard();
        for (const Reference<LabelApplet>& a : applets)
            addToDashboard(a.get(), string(a->label));
        place(board.get(), d, Rect(0, 0, width, 24));
        pumpPending();
        return d;
    }
    std::vector<std::string> shownNames(Dashboard* d)
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < d->shownCount(); ++i)
            names.push_back(text(d->registeredName(d->shownIndex(i))));
        return names;
    }
    Reference<Board> board;
};

std::vector<Reference<LabelApplet>> applets(std::vector<const char*> labels)
{
    std::vector<Reference<LabelApplet>> out;
    for (const char* l : labels)
        out.push_back(Reference<LabelApplet>(new LabelApplet(l)));
    return out;
}

// From the right edge leftwards; what does not fit hides, the rightmost
// stay.
TEST_F(DashboardWindowTest, AppletsStandFromTheRightAndHideWhatDoesNotFit)
{
    auto list = applets({"CPU", "Memory", "Disk"});
    Dashboard* d = make(list, 600);
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_NE(nullptr, d->showApplet(i));
    d->showApplet(9); // no such applet
    EXPECT_EQ(3u, d->shownCount());
    pumpPending();
    const Rect client = d->getClientAreaBounds();
    Rect first = d->shownWindow(0)->getBounds();
    Rect second = d->shownWindow(1)->getBounds();
    EXPECT_EQ(client.width() - 4, first.right) << "the first stands at the right edge";
    EXPECT_EQ(first.left - 4, second.right);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(d->shownWindow(i)->isVisible()) << i;
    EXPECT_TRUE(takeScreenshot(d->getHandle(), "dashboard.png"));

    // Narrower than the three: the leftmost hides first.
    const int narrow = first.width() + second.width() + 4 + 8;
    place(board.get(), d, Rect(0, 0, narrow, 24));
    pumpPending();
    EXPECT_TRUE(d->shownWindow(0)->isVisible());
    EXPECT_TRUE(d->shownWindow(1)->isVisible());
    EXPECT_FALSE(d->shownWindow(2)->isVisible());
    const Point size = d->computeSize(-5, 3);
    EXPECT_EQ(0, size.x);
    EXPECT_EQ(first.height(), size.y) << "at least as tall as the applets";
}

// A real drag: the button goes down on the rightmost applet and the mouse
// moves past the drag distance, so the applet starts the system's drag
// loop; the cursor then goes to the left of the leftmost applet, where the
// button is let go. The applet moves there, and only it.
TEST_F(DashboardWindowTest, DraggingAnAppletMovesItWhereTheButtonIsLetGo)
{
    // Drops want OLE, as the program's session start sets it up; the strip
    // registers as a drop target when it is made.
    struct Ole {
        HRESULT started = OleInitialize(nullptr);
        ~Ole()
        {
            if (SUCCEEDED(started))
                OleUninitialize();
        }
    } ole;
    ASSERT_TRUE(SUCCEEDED(ole.started));
    auto list = applets({"CPU", "Memory", "Disk"});
    Dashboard* d = make(list, 480);
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_NE(nullptr, d->showApplet(i));
    pumpPending();
    ASSERT_EQ((std::vector<std::string>{"CPU", "Memory", "Disk"}), shownNames(d)) << "right to left";
    // The board as the mouse finds it: in front, above any window another
    // test program shows meanwhile, and as large as its strip.
    RECT boardWas = {};
    GetWindowRect(board->getHandle(), &boardWas);
    SetWindowPos(board->getHandle(), HWND_TOPMOST, 60, 60, 560, 160, SWP_SHOWWINDOW);
    bringToFront(board->getHandle());
    pumpPending();
    IWindow* cpu = d->shownWindow(0);
    IWindow* disk = d->shownWindow(2);
    const Point start = cpu->toScreen(Point(cpu->getBounds().width() / 2, cpu->getBounds().height() / 2));
    const Point over = disk->toScreen(Point(2, disk->getBounds().height() / 2));
    std::vector<POINT> path;
    for (int i = 1; i <= 4; ++i)
        path.push_back(POINT{start.x + (over.x - start.x) * i / 4, start.y});
    for (int i = 0; i < 3; ++i)
        path.push_back(POINT{over.x, over.y});
    // The button goes down on the applet, which takes the mouse.
    SetCursorPos(start.x, start.y);
    pumpFor(50);
    ASSERT_EQ(cpu->getHandle(), WindowFromPoint(POINT{start.x, start.y})) << "the applet is under the cursor";
    INPUT down = {};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &down, sizeof(INPUT));
    settleInput();
    EXPECT_EQ(cpu->getHandle(), GetCapture()) << "the press reached the applet";
    {
        SystemDrag drag(POINT{start.x, start.y}, path);
        // Past the drag distance, towards where the drag goes: the drag loop
        // runs inside the applet's mouse move until the path lets the button
        // go.
        const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
        INPUT move = {};
        move.type = INPUT_MOUSE;
        move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        move.mi.dx = (start.x - 3 * GetSystemMetrics(SM_CXDRAG)) * 65535 / (screenW - 1);
        move.mi.dy = start.y * 65535 / (screenH - 1);
        SendInput(1, &move, sizeof(INPUT));
        settleInput();
        pumpFor(200);
    }
    INPUT up = {};
    up.type = INPUT_MOUSE;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &up, sizeof(INPUT));
    settleInput();
    SetWindowPos(board->getHandle(), HWND_NOTOPMOST, boardWas.left, boardWas.top, boardWas.right - boardWas.left,
                 boardWas.bottom - boardWas.top, SWP_NOACTIVATE);
    EXPECT_EQ((std::vector<std::string>{"Memory", "Disk", "CPU"}), shownNames(d));
    EXPECT_EQ(DASHBOARD_NONE, d->dropPositionNow()) << "the drop line is gone";
    EXPECT_LT(d->shownWindow(2)->getBounds().right, d->shownWindow(1)->getBounds().left) << "laid out anew";
    EXPECT_EQ(1, list[0]->made) << "the same window moved";
    // Gone while OLE still runs, so that its drop target is revoked.
    d->destroy();
    pumpPending();
}

// The menus: "Add <name>" items on empty space, "Add" and "Remove" on an
// applet; the choices show and remove applets. No applet registered: no
// menu at all.
TEST_F(DashboardWindowTest, MenusAddAndRemoveApplets)
{
    {
        Dashboard* none = make({}, 300);
        MenuScript nothing;
        runMenu(nothing, none->getHandle(), [&] { none->onRButtonUp(0, Point(10, 5)); });
        EXPECT_FALSE(nothing.opened) << "no applet registered: no menu";
        none->destroy();
        clearBoard(board.get());
    }
    auto list = applets({"CPU", "Memory"});
    Dashboard* d = make(list, 400);
    MenuScript empty;
    empty.choose = DASHBOARD_MENU_FIRST_APPLET + 1;
    runMenu(empty, d->getHandle(), [&] { d->onRButtonUp(0, Point(10, 5)); });
    ASSERT_TRUE(empty.opened);
    EXPECT_EQ((std::vector<MenuLine>{{10002, "Add CPU", false, false}, {10003, "Add Memory", false, false}}),
              empty.seen);
    ASSERT_EQ((std::vector<std::string>{"Memory"}), shownNames(d));

    MenuScript onApplet;
    onApplet.choose = DASHBOARD_MENU_FIRST_APPLET;
    runMenu(onApplet, d->getHandle(), [&] { d->openContextMenu(d->shownWindow(0)); });
    ASSERT_TRUE(onApplet.opened);
    EXPECT_EQ((std::vector<MenuLine>{{10000, "Add", false, false},
                                     {10002, "CPU", false, true},
                                     {10003, "Memory", false, true},
                                     {10001, "Remove", false, false}}),
              onApplet.seen);
    EXPECT_EQ((std::vector<std::string>{"Memory", "CPU"}), shownNames(d)) << "a new applet joins at the left";

    Reference<IWindow> memory(d->shownWindow(0));
    MenuScript remove;
    remove.choose = DASHBOARD_MENU_REMOVE;
    runMenu(remove, d->getHandle(), [&] { d->openContextMenu(memory.get()); });
    EXPECT_EQ((std::vector<std::string>{"CPU"}), shownNames(d));
    EXPECT_TRUE(memory->hasFlag(IWindow::FLAG_DESTROYED)) << "Remove destroys the window";
}

// A saved dashboard comes back in its order under the names registered
// now; names no longer registered are skipped, and so is an id that left
// the store.
TEST_F(DashboardWindowTest, ANewDashboardRestoresTheSavedAppletsInOrder)
{
    Reference<IMessage> saved(createMessage());
    {
        auto list = applets({"CPU", "Memory", "Disk"});
        Dashboard* d = make(list, 600);
        d->showApplet(2);
        d->showApplet(0);
        d->showApplet(1);
        d->saveState(saved.get(), 0);
        d->destroy();
        clearBoard(board.get());
        pumpPending();
    }
    EXPECT_EQ(nullptr, currentDashboard()) << "a destroyed dashboard is no longer current";
    auto now = applets({"Memory", "Disk", "Network"});
    Dashboard* d = make(now, 600);
    d->restoreState(saved.get());
    EXPECT_EQ((std::vector<std::string>{"Disk", "Memory"}), shownNames(d)) << "CPU is no longer registered";
    EXPECT_EQ(0, now[2]->made);
}

// The room for the value grows with a wider value and never shrinks; the
// monitor applet shows its field, follows the object's changes, and lets
// go of the object when its window is destroyed.
TEST_F(DashboardWindowTest, AMonitorAppletFollowsItsObjectAndItsRoomOnlyGrows)
{
    Reference<OneOwner> owner(new OneOwner());
    Reference<OneObject> object(new OneObject());
    object->setOwner(owner.get());
    member field;
    init(field,
         static_cast<uint32_t>(reinterpret_cast<unsigned char*>(&object->number) -
                               reinterpret_cast<unsigned char*>(static_cast<IObject*>(object.get()))),
         mbr_type_generic(4));
    Dashboard* d = make({}, 600);
    addToDashboard(monitorApplet(string("Load"), object.get(), field, new XConvertor()), string("Load"));
    destroy(field);
    AppletWindow* w = static_cast<AppletWindow*>(d->showApplet(0));
    ASSERT_NE(nullptr, w);
    pumpPending();
    EXPECT_EQ(1u, owner->listeners.size()) << "the window listens to its object";
    EXPECT_EQ("xxxxxxx", text(w->getValue())) << "the value shows at once";
    const int32_t seven = w->reservedValueWidth();

    struct Step {
        uint32_t number;
        bool wider;
    } steps[] = {{20, true}, {3, false}, {20, false}, {30, true}};
    int32_t before = seven;
    for (const Step& s : steps) {
        object->number = s.number;
        owner->notifyChanged(object.get());
        pumpPending();
        EXPECT_EQ(std::string(s.number, 'x'), text(w->getValue()));
        if (s.wider) {
            EXPECT_GT(w->reservedValueWidth(), before) << s.number;
        } else {
            EXPECT_EQ(before, w->reservedValueWidth()) << s.number;
        }
        before = w->reservedValueWidth();
    }
    const int refs = object->getReferenceCount();
    d->removeAll();
    pumpPending();
    EXPECT_TRUE(owner->listeners.empty()) << "a destroyed window stops listening";
    EXPECT_EQ(refs - 1, object->getReferenceCount()) << "and lets go of the object";
}

// Without a dashboard an applet is released and the miss logged.
TEST_F(DashboardWindowTest, AddingWithoutADashboardReleasesTheApplet)
{
    ASSERT_EQ(nullptr, currentDashboard());
    Reference<LabelApplet> applet(new LabelApplet("Lost"));
    LogCapture log;
    addToDashboard(applet.get(), string("Lost"));
    EXPECT_EQ(1, applet->getReferenceCount()) << "only the test holds it";
    EXPECT_TRUE(log.contains("addToDashboard <Lost> without a dashboard")) << log.text();
}

} // namespace

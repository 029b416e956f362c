// The main window's placement in settings message 0, and DPI changes.
#include <gtest/gtest.h>

#include <string.h>

#include "kwt/gdi/dpi.h"
#include "kwt/persist/persistent.h"
#include "kwt/persist/settings_save.h"
#include "kwt/persist/settings_store.h"
#include "kwt/persist/settings_values.h"
#include "tests/kwt_window/window_fixtures.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_folder.h"

namespace {

// A main window with known sizes that counts its save and restore calls, so that tests can check
// both how it is placed and when its state is handled.
class MainFrame : public Frame, public IPersistent {
public:
    MainFrame() : Frame(Rect(0, 0, 300, 200)) {}
    // (0, 0) asks for the minimum and (-1, -1) for the preferred size; other queries get the
    // maximum. The preferred 310 x 220 is the size the centring tests expect.
    Point computeSize(int w, int h) override
    {
        if (w == 0 && h == 0)
            return Point(120, 90);
        if (w == -1 && h == -1)
            return Point(310, 220);
        return Point(16384, 16384);
    }
    void restoreState(IMessage* m) override
    {
        ++restores;
        // Notes whether the window was already shown when its state came back, which proves the
        // order of placing and restoring.
        placedBeforeRestore = isShown();
        (void)m;
    }
    void saveState(IMessage* m, unsigned int level) override
    {
        ++saves;
        // A marker value: finding "mine" in the settings shows that saveState ran.
        m->set(string("mine"), string("1"));
        (void)level;
    }
    int restores = 0;
    int saves = 0;
    bool placedBeforeRestore = false;
};

// Gives each test empty settings and a hidden main window that is created and registered for
// persistence. The window is hidden at first so that showing it can be put down to
// loadAllSettings.
struct Placement : public ::testing::Test {
    void SetUp() override
    {
        resetSettings();
        main = new MainFrame();
        main->setVisible(false);
        main->create(nullptr);
        setMainWindow(main);
        // MainFrame has two bases, so the cast names the IWindow part explicitly. TearDown uses
        // the same cast, so both calls pass the same pair of pointers.
        registerPersistent(static_cast<IWindow*>(main.get()), main.get());
    }
    void TearDown() override
    {
        unregisterPersistent(static_cast<IWindow*>(main.get()), main.get());
        setMainWindow(nullptr);
        main->destroy();
        pumpPending();
        resetSettings();
    }
    std::string stored(const char* key)
    {
        string* v = getSettings(0, nullptr, 0)->get(string(key));
        return v ? std::string(v->c_str(), v->length()) : std::string("<none>");
    }
    Reference<MainFrame> main;
};

// Reads four bytes in the machine's own order; memcpy avoids an unaligned access. The caller must
// make sure that at + 4 does not pass the end, which the tests do by asserting a size of 44 first.
uint32_t u32(const std::string& s, size_t at)
{
    uint32_t v;
    memcpy(&v, s.data() + at, 4);
    return v;
}

// Lays out eleven 32-bit words as in WINDOWPLACEMENT: the length at byte 0, the show command at 8
// and the normal rectangle from 28 to 43. The length is a parameter so that a test can store a
// wrong one.
std::string placementBytes(uint32_t length, uint32_t show, Rect normal)
{
    uint32_t w[11] = {length,
                      0,
                      show,
                      0,
                      0,
                      0,
                      0,
                      static_cast<uint32_t>(normal.left),
                      static_cast<uint32_t>(normal.top),
                      static_cast<uint32_t>(normal.right),
                      static_cast<uint32_t>(normal.bottom)};
    return std::string(reinterpret_cast<const char*>(w), 44);
}

Rect workArea()
{
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return Rect(work.left, work.top, work.right, work.bottom);
}

TEST_F(Placement, WithoutAStoredPlacementTheWindowIsCentredAndRestoredAfter)
{
    loadAllSettings(Point(0, 0));
    Rect work = workArea();
    // The preferred size is centred in the work area. One of 1920 x 1040, for example, gives a
    // top-left of (805, 410).
    Rect expected(Point((work.width() - 310) / 2, (work.height() - 220) / 2), Point(310, 220));
    EXPECT_EQ(main->getBounds(), expected);
    EXPECT_TRUE(main->isShown());
    EXPECT_EQ(main->restores, 1);
    EXPECT_TRUE(main->placedBeforeRestore);
}

TEST_F(Placement, BadPlacementValuesAreIgnored)
{
    Rect work = workArea();
    Rect centred(Point((work.width() - 310) / 2, (work.height() - 220) / 2), Point(310, 220));
    // The first value is one byte short. The second has the right 44 bytes but claims a length of
    // 40. Either one must leave the window centred, as if nothing were stored.
    std::string values[] = {placementBytes(44, 1, Rect(10, 10, 200, 150)).substr(0, 43),
                            placementBytes(40, 1, Rect(10, 10, 200, 150))};
    for (const std::string& v : values) {
        getSettings(0, nullptr, 0)->set(string("winsize"), string(v.data(), static_cast<uint32_t>(v.size())));
        loadAllSettings(Point(0, 0));
        EXPECT_EQ(main->getBounds(), centred) << v.size();
    }
}

TEST_F(Placement, StoredMinimizedPlacementRestoresAsNormalAndRoundTrips)
{
    std::string bytes = placementBytes(44, SW_SHOWMINIMIZED, Rect(30, 40, 330, 290));
    getSettings(0, nullptr, 0)->set(string("winsize"), string(bytes.data(), 44));
    loadAllSettings(Point(0, 0));
    pumpPending();
    EXPECT_TRUE(main->isShown());
    EXPECT_FALSE(IsIconic(main->getHandle()));
    EXPECT_EQ(main->getBounds(), Rect(30, 40, 330, 290));
    EXPECT_EQ(main->restores, 1);

    // A given position overrides the stored top-left.
    loadAllSettings(Point(50, 60));
    // Only the top-left is replaced; the stored size of 300 x 250 stays, which gives right 350 and
    // bottom 310.
    EXPECT_EQ(main->getBounds(), Rect(50, 60, 350, 310));

    // The capture starts after both loads, so the log holds only what saving writes.
    LogCapture log;
    storeAllSettings();
    EXPECT_EQ(log.text(), "App::saveAllSettings\nApp::saveAllSettings done\n");
    EXPECT_EQ(main->saves, 1);
    EXPECT_EQ(stored("mine"), "1");
    std::string winsize = stored("winsize");
    ASSERT_EQ(winsize.size(), 44u);
    EXPECT_EQ(u32(winsize, 0), 44u);
    // The minimized state that was loaded is saved as normal. The words checked next, at bytes 28
    // and 40, are the left and bottom of the normal rectangle.
    EXPECT_EQ(u32(winsize, 8), static_cast<uint32_t>(SW_SHOWNORMAL));
    EXPECT_EQ(static_cast<int32_t>(u32(winsize, 28)), 50);
    EXPECT_EQ(static_cast<int32_t>(u32(winsize, 40)), 310);
    Rect packed;
    string* value = getSettings(0, nullptr, 0)->get(string("pos"));
    ASSERT_TRUE(unpackRect(value, packed));
    EXPECT_EQ(packed, main->getBounds());
}

TEST_F(Placement, StoredBoundsReplaceTheNormalPositionFirst)
{
    std::string bytes = placementBytes(44, SW_SHOWNORMAL, Rect(30, 40, 330, 290));
    getSettings(0, nullptr, 0)->set(string("winsize"), string(bytes.data(), 44));
    getSettings(0, nullptr, 0)->set(string("bounds"), packRect(Rect(5, 6, 105, 106)));
    main->layouts = 0;
    loadAllSettings(Point(0, 0));
    // The placement itself wins in the end: its normal position is applied last.
    EXPECT_EQ(main->getBounds(), Rect(30, 40, 330, 290));
}

TEST_F(Placement, SavingTheStoreCollectsTheMainWindowFirst)
{
    loadAllSettings(Point(0, 0));
    const ProcessFolder scratch("kwt-window");
    const std::string path = scratch.at("settings.sxf");
    // storeAllSettings is not called here, so "mine" can reach the file only if saving collects
    // the main window's state itself.
    ASSERT_TRUE(saveSettings(string(path.c_str())));
    // Emptying the settings in memory makes sure that the values checked below were read from the
    // file.
    resetSettings();
    loadSettings(string(path.c_str()));
    DeleteFileA(path.c_str());
    EXPECT_EQ(stored("mine"), "1");
    std::string winsize = stored("winsize");
    ASSERT_EQ(winsize.size(), 44u);
    EXPECT_EQ(static_cast<int32_t>(u32(winsize, 28)), main->getBounds().left);
}

// A main window given its stored placement before it is created is created
// there; restoring the placement then shows it with one layout and moves
// nothing. Without a normal placement it keeps its own bounds.
TEST(PlacementBeforeCreate, TheWindowIsCreatedWhereThePlacementPutsIt)
{
    // A given position moves the stored rectangle and keeps its size, a minimized placement counts
    // as a normal one, and a maximized one leaves the window at its own (0, 0, 300, 200).
    struct Case {
        uint32_t show;
        Point position;
        Rect expected;
    } cases[] = {
        {SW_SHOWNORMAL, Point(0, 0), Rect(30, 40, 330, 290)},
        {SW_SHOWNORMAL, Point(50, 60), Rect(50, 60, 350, 310)},
        {SW_SHOWMINIMIZED, Point(0, 0), Rect(30, 40, 330, 290)},
        {SW_SHOWMAXIMIZED, Point(0, 0), Rect(0, 0, 300, 200)},
    };
    for (const Case& c : cases) {
        resetSettings();
        std::string bytes = placementBytes(44, c.show, Rect(30, 40, 330, 290));
        getSettings(0, nullptr, 0)->set(string("winsize"), string(bytes.data(), 44));
        Reference<MainFrame> main(new MainFrame());
        main->setVisible(false);
        placeBeforeCreate(main, c.position);
        EXPECT_EQ(main->getBounds(), c.expected) << c.show;
        main->create(nullptr);
        EXPECT_EQ(main->getBounds(), c.expected) << c.show;
        EXPECT_FALSE(IsWindowVisible(main->getHandle())) << c.show;
        // The maximized case ends after creation; only the others go on to restore the placement
        // and show the window.
        if (c.show != SW_SHOWMAXIMIZED) {
            setMainWindow(main);
            registerPersistent(static_cast<IWindow*>(main.get()), main.get());
            // Layouts from creation are dropped, so the count of 1 below belongs to the restore
            // alone.
            main->layouts = 0;
            loadAllSettings(c.position);
            pumpPending();
            EXPECT_EQ(main->getBounds(), c.expected) << c.show;
            EXPECT_TRUE(IsWindowVisible(main->getHandle())) << c.show;
            EXPECT_EQ(main->layouts, 1) << c.show;
            EXPECT_EQ(main->restores, 1) << c.show;
            unregisterPersistent(static_cast<IWindow*>(main.get()), main.get());
            setMainWindow(nullptr);
        }
        main->destroy();
        pumpPending();
    }
    resetSettings();
}

struct Counting : public Box {
    void dpiChanged() override { ++changes; }
    int changes = 0;
};

TEST(DpiChange, TopWindowTakesTheSuggestedRectAndTellsItsTree)
{
    Reference<Frame> frame(new Frame(Rect(10, 10, 210, 160)));
    Counting* a = new Counting();
    Counting* b = new Counting();
    frame->add(a);
    a->add(b);
    frame->create(nullptr);
    // The DPI outlasts this window, so the old value is kept and sent back at the end for the
    // tests that follow.
    unsigned int before = getDPI();
    RECT suggested = {20, 30, 320, 255};
    // WM_DPICHANGED carries the new DPI in both halves of wParam and the suggested rectangle in
    // lParam. SendMessageA returns after the window has handled it, so no pumping is needed.
    SendMessageA(frame->getHandle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(a->changes, 1);
    EXPECT_EQ(b->changes, 1);
    EXPECT_EQ(frame->getBounds(), Rect(20, 30, 320, 255));
    // The toolkit's DPI is compared with dpiStep(144), not with 144 itself, because the new value
    // goes through that function.
    EXPECT_EQ(getDPI(), static_cast<unsigned int>(dpiStep(144)));
    EXPECT_GT(getDPI(), before);
    RECT back = {20, 30, 220, 180};
    SendMessageA(frame->getHandle(), WM_DPICHANGED, MAKEWPARAM(before, before), reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(getDPI(), before);
    EXPECT_EQ(a->changes, 2);
    frame->destroy();
}

} // namespace

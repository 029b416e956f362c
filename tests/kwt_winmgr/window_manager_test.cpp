// The window manager on a fake workspace over the MDI workspace and a test
// object provider: one window per producer and cookie, centring and the
// cascade by the caption height read at run time, kinds that reopen at
// their place, what is saved byte for byte, restores in stacking order
// after all objects arrived or at the time-out, and 144 DPI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kwt/gdi/dpi.h"
#include "kwt/launcher/launcher.h"
#include "kwt/mdi/mdi_workspace.h"
#include "kwt/model/object_provider.h"
#include "kwt/persist/settings_store.h"
#include "kwt/persist/settings_values.h"
#include "kwt/winmgr/window_manager.h"
#include "kwt/winmgr/window_producer.h"
#include "kwt/winmgr/window_state_values.h"
#include "kwt/winmgr/workspace.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/kwt_winmgr/fake_workspace.h"
#include "tests/kwt_winmgr/fresh_launcher.h"
#include "tests/support/log_capture.h"

namespace {

// Joins the two halves of a restore: the provider is registered under this name and most producers
// return it as their type, so a saved "type" leads back to the provider that is asked for the
// "subtype".
const char* providerName = "tproducer";

// A plain child window with its own maximised state. The flag and the bounds kept in normal stand
// in for a real frame, so a case can read exactly what the manager asked of it.
class Frame : public IWindow {
public:
    explicit Frame(Point preferred) : preferred(preferred) {}
    void realize(IWindow* parent) override
    {
        createCanvas(parent, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, false, nullptr);
    }
    // Zero for both arguments asks for the least size, 60 by 40. Other arguments get the preferred
    // size, which the centring and cascade cases expect a new window to have.
    Point computeSize(int w, int h) override { return w == 0 && h == 0 ? Point(60, 40) : preferred; }
    bool isMaximized() override { return maximised; }
    void maximize(bool on) override
    {
        // Taken only on the change to maximised. A second maximize(true) would otherwise overwrite
        // the normal bounds with the full ones, and the way back would be lost.
        if (on && !maximised)
            normal = getBounds();
        // Must run before the flag changes. A window that was not maximised is left alone, since
        // normal may never have been filled.
        if (!on && maximised)
            setBounds(nullptr, normal, 0);
        maximised = on;
        // Runs on a repeated maximize(true) too, so the frame takes the size its parent has at
        // that moment.
        if (on)
            setBounds(nullptr, getParent()->getClientAreaBounds(), 0);
    }
    Rect getRestoreBounds() override { return maximised ? normal : getBounds(); }
    Point preferred;
    bool maximised = false;
    Rect normal;
};

// Makes a new Frame for each request and counts them in made, which lets a case tell a raised
// window from a newly made one. The type and subtype pointers are kept, not copied, so the strings
// must outlive the producer.
class Producer : public IWindowProducer {
public:
    Producer(const char* type, const char* subtype, unsigned int tid = 7, Point preferred = Point(300, 200))
        : type(type), subtype(subtype), tid(tid), preferred(preferred)
    {
    }
    IBase* createWindow() override
    {
        ++made;
        return static_cast<IWindow*>(new Frame(preferred));
    }
    // Delegates, so windows asked for with an argument count in made as well; the argument itself
    // plays no part.
    IBase* createWindow(void*) override { return createWindow(); }
    string getType() override { return string(type); }
    string getSubtype() override { return string(subtype); }
    unsigned int getTypeId() override { return tid; }
    const char* type;
    const char* subtype;
    unsigned int tid;
    Point preferred;
    int made = 0;
};

// Finds producers by subtype; answers at once or when told to.
class Provider : public IObjectProvider {
public:
    // Notes each request as key/id, such as "a/11", then answers inside the call or queues the
    // consumer. Entries in waiting are never removed, so an index stays valid across several
    // restores and a case can answer a lookup from an earlier one.
    void lookup(const string& key, unsigned int id, IObjectConsumer* consumer) override
    {
        asked.push_back(std::string(key.c_str()) + "/" + std::to_string(id));
        if (deferred) {
            waiting.push_back({std::string(key.c_str()), Reference<IObjectConsumer>(consumer)});
            return;
        }
        answer(std::string(key.c_str()), consumer);
    }
    void answer(const std::string& key, IObjectConsumer* consumer)
    {
        // Matches by subtype alone and takes the first hit; the id is recorded by lookup() but not
        // compared.
        for (Producer* p : producers)
            if (key == p->subtype) {
                consumer->objectFound(producerAsObject(p));
                return;
            }
        // An unknown key is still answered, with null. Without this call the restore would go on
        // waiting for that object until its time-out.
        consumer->objectFound(nullptr);
    }
    void answerWaiting(size_t i) { answer(waiting[i].first, waiting[i].second); }
    bool deferred = false;
    // Plain pointers: the case's own References must keep the producers alive for as long as an
    // answer may be given.
    std::vector<Producer*> producers;
    std::vector<std::pair<std::string, Reference<IObjectConsumer>>> waiting;
    std::vector<std::string> asked;
};

// Copies by length because the saved values hold zero bytes: "\x1e\x00\x28..." read as a C string
// would end after one byte. A missing value gets a text of its own, so it can't be mistaken for an
// empty one.
std::string bytes(const string* v) { return v ? std::string(v->c_str(), v->length()) : "<absent>"; }

class WindowManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Settings outlive a case, so they are emptied before the manager starts and can read
        // them.
        resetSettings();
        board = showBoard();
        space = createMDIWorkspace();
        place(board, space, Rect(0, 0, 500, 400));
        workspace = new FakeWorkspace(space);
        provider = new Provider();
        // The provider is registered before the manager starts, because initWindowManager() itself
        // sends the lookups when the message lists saved windows.
        registerProvider(string(providerName), provider);
        main = createMessage();
        initWindowManager(workspace, main);
        // The cascade steps by the system's caption height, which differs between set-ups, so the
        // expected positions are computed from it.
        caption = GetSystemMetrics(SM_CYCAPTION);
    }
    void TearDown() override
    {
        closeAllWindows();
        shutdownWindowManager();
        unregisterProvider(string(providerName), provider);
        clearBoard(board);
        // The DPI is global to the program; the 144 DPI case would otherwise change the sizes seen
        // by later ones.
        setDPI(96, 96);
    }
    IWindow* window(unsigned int i) { return getWindowManager()->getWindow(i); }
    // Saves the open windows, closes them and restores a new session from
    // what was saved.
    void restart()
    {
        // Saving comes first, since closed windows no longer belong to the open ones. Settings and
        // main are kept, and through them the new session finds what to reopen.
        saveOpenWindows(main);
        closeAllWindows();
        shutdownWindowManager();
        initWindowManager(workspace, main);
    }

    // The program's one launcher, whose "Windows" group each case's
    // windows join: empty before and after, whatever order cases run in.
    const FreshLauncher fresh;
    Reference<Board> board;
    MDIWorkspace* space = nullptr;
    Reference<FakeWorkspace> workspace;
    Reference<Provider> provider;
    Reference<IMessage> main;
    int caption = 0;
};

TEST_F(WindowManagerTest, OneWindowPerProducerAndCookieRaisedWhenOpenedAgain)
{
    Reference<Producer> p(new Producer(providerName, "dhcp"));
    // Only the addresses serve as cookies; the values are never read.
    int cookies[2];
    openWindow(p, nullptr);
    openWindow(p, nullptr);
    // The second call raised the existing window: the producer made one frame, while the workspace
    // saw two activations.
    EXPECT_EQ(1, p->made);
    EXPECT_EQ(1u, getWindowManager()->getWindowCount());
    EXPECT_EQ(2, workspace->activations);
    // The cookie is part of a window's identity, so null and the two addresses give three windows
    // from one producer.
    openWindow(p, &cookies[0]);
    openWindow(p, &cookies[1]);
    EXPECT_EQ(3u, getWindowManager()->getWindowCount());
    ASSERT_NE(nullptr, findLauncherGroup(string("Windows")));
    EXPECT_EQ(3u, findLauncherGroup(string("Windows"))->count());

    LogCapture log;
    EXPECT_TRUE(openedWindow(p, &cookies[0]));
    // One past the end of the array is a valid address to form and equals neither cookie in use.
    EXPECT_FALSE(openedWindow(p, &cookies[1] + 1));
    EXPECT_TRUE(log.contains("ck: "));

    // A maximised window keeps its bounds when raised.
    IWindow* first = window(0);
    first->maximize(true);
    const Rect full = first->getBounds();
    openWindow(p, nullptr);
    EXPECT_EQ(full, first->getBounds());

    // Its launcher entry shows the trimmed title and brings it forward.
    first->setText(string("  DHCP Server  "));
    IMenuEntry* entry = findLauncherGroup(string("Windows"))->entryAt(0);
    EXPECT_EQ(std::string("DHCP Server"), entry->getText().c_str());
    const int before = workspace->activations;
    entry->activate();
    EXPECT_EQ(before + 1, workspace->activations);

    first->destroy();
    pumpPending();
    EXPECT_EQ(2u, getWindowManager()->getWindowCount());
    EXPECT_EQ(2u, findLauncherGroup(string("Windows"))->count());
}

TEST_F(WindowManagerTest, CentredThenCascadedByTheCaptionHeight)
{
    Reference<Producer> p(new Producer(providerName, "a")), q(new Producer(providerName, "b"));
    Reference<Producer> other(new Producer("elsewhere", "c"));
    openWindow(p, nullptr);
    openWindow(q, nullptr);
    openWindow(other, nullptr); // another type: not stepped past
    int cookie;
    openWindow(p, &cookie);
    const Rect area = space->getClientAreaBounds();
    // With a client area of 500 by 400, a window of 300 by 200 has its origin at (100, 100).
    const Point centre((area.width() - 300) / 2, (area.height() - 200) / 2);
    EXPECT_EQ(Rect(centre, Point(300, 200)), window(0)->getBounds());
    EXPECT_EQ(Rect(Point(centre.x + caption, centre.y + caption), Point(300, 200)), window(1)->getBounds());
    EXPECT_EQ(Rect(centre, Point(300, 200)), window(2)->getBounds());
    // Two windows of the same type already stand at the centre and one step from it, so this one
    // moves two steps. With a caption of 20 pixels that is 40 right and 40 down.
    EXPECT_EQ(Rect(Point(centre.x + 2 * caption, centre.y + 2 * caption), Point(300, 200)), window(3)->getBounds());
}

TEST_F(WindowManagerTest, AClosedKindReopensAtItsPlaceWithItsValuesSavedByteForByte)
{
    Reference<Producer> p(new Producer(providerName, "dhcp"));
    openWindow(p, nullptr);
    window(0)->setBounds(nullptr, Rect(30, 40, 330, 240), 0);
    window(0)->destroy();
    pumpPending();
    // Closing the window stored its kind; 0xFFFFFFFF would mean that no settings are kept for this
    // type and subtype.
    const unsigned int id = getWindowManager()->getKindSettingsId(string(providerName), string("dhcp"));
    ASSERT_NE(0xFFFFFFFFu, id);
    IMessage* kind = getSettings(id, nullptr, 0);
    ASSERT_NE(nullptr, kind);
    // Four 16-bit numbers, low byte first: 1e 00 is 30, 28 00 is 40, 4a 01 is 256 + 74 = 330 and
    // f0 00 is 240. They are left, top, right and bottom, not a width and height. The explicit
    // length 8 keeps the zero bytes.
    EXPECT_EQ(std::string("\x1e\x00\x28\x00\x4a\x01\xf0\x00", 8), bytes(kind->get(string("bounds"))));
    EXPECT_EQ(std::string("\x00", 1), bytes(kind->get(string("maxz"))));
    EXPECT_EQ(providerName, bytes(kind->get(string("type"))));
    EXPECT_EQ("dhcp", bytes(kind->get(string("subtype"))));
    EXPECT_EQ("<absent>", bytes(kind->get(string("tid")))); // only open windows carry it

    openWindow(p, nullptr);
    EXPECT_EQ(Rect(30, 40, 330, 240), window(0)->getBounds());

    // A stored value of the wrong size counts as absent: centred again.
    window(0)->destroy();
    pumpPending();
    // Set only after the window has closed, since closing stores the kind's values anew. Here are
    // seven bytes instead of eight, and below two instead of one; reading just the first byte of
    // "maxz" would open the window maximised.
    kind->set(string("bounds"), string("\x1e\x00\x28\x00\x4a\x01\xf0", 7));
    kind->set(string("maxz"), string("\x01\x01", 2));
    openWindow(p, nullptr);
    const Rect area = space->getClientAreaBounds();
    EXPECT_EQ(Point((area.width() - 300) / 2, (area.height() - 200) / 2), window(0)->getBounds().origin());
    EXPECT_FALSE(window(0)->isMaximized());
}

TEST_F(WindowManagerTest, EmptyTypeAndSubtypeAreNeverSaved)
{
    Reference<Producer> anonymous(new Producer("", ""));
    openWindow(anonymous, nullptr);
    saveOpenWindows(main);
    vector<unsigned int> open;
    // The list is present and unpacks, but holds no ids, although a window is open.
    ASSERT_TRUE(unpackIds(main->get(string("open")), open));
    EXPECT_EQ(0u, open.size());
    window(0)->destroy();
    pumpPending();
    // Closing stores no kind either, so there is nothing to find under the empty names.
    EXPECT_EQ(0xFFFFFFFFu, getWindowManager()->getKindSettingsId(string(), string()));

    // A window can also be handed over directly with a name, without a producer, and is counted
    // like the others.
    Reference<IWindow> plain(new Frame(Point(200, 100)));
    openWindow(static_cast<IWindow*>(plain.get()), string("tool"));
    EXPECT_EQ(1u, getWindowManager()->getWindowCount());
}

TEST_F(WindowManagerTest, RestoreReopensInTheSavedStackingOrderWhenAllObjectsArrived)
{
    Reference<Producer> a(new Producer(providerName, "a", 11)), b(new Producer(providerName, "b", 12)),
        c(new Producer(providerName, "c", 13));
    provider->producers = {a.get(), b.get(), c.get()};
    openWindow(a, nullptr);
    openWindow(b, nullptr);
    openWindow(c, nullptr);
    // Raises a without making a window. The list is saved from the top of the stack down, so
    // opening order a, b, c becomes a, c, b.
    openWindow(a, nullptr); // on top: a, c, b
    saveOpenWindows(main);
    vector<unsigned int> open;
    ASSERT_TRUE(unpackIds(main->get(string("open")), open));
    ASSERT_EQ(3u, open.size());
    const char* order[] = {"a", "c", "b"};
    for (int i = 0; i < 3; ++i) {
        IMessage* sub = getSettings(open[i], nullptr, 0);
        ASSERT_NE(nullptr, sub);
        EXPECT_EQ(order[i], bytes(sub->get(string("subtype"))));
        EXPECT_EQ(4u, sub->get(string("tid"))->length());
    }
    // The id 11 as four bytes, low byte first.
    EXPECT_EQ(std::string("\x0b\x00\x00\x00", 4), bytes(getSettings(open[0], nullptr, 0)->get(string("tid"))));

    closeAllWindows();
    shutdownWindowManager();
    provider->deferred = true;
    // The empty restore in SetUp() has already counted once in each.
    workspace->starting = workspace->finished = 0;
    LogCapture log;
    const unsigned int launcherEntries = getLauncherRoot()->count();
    initWindowManager(workspace, main);
    EXPECT_EQ(launcherEntries + 1, getLauncherRoot()->count());
    EXPECT_TRUE(log.contains("WindowManager::init end"));
    ASSERT_EQ(3u, provider->waiting.size());
    EXPECT_EQ((std::vector<std::string>{"a/11", "c/13", "b/12"}), provider->asked);
    EXPECT_EQ(nullptr, getSettings(open[0], nullptr, 0)); // taken out of the store
    // The order of asking was a, c, b, so the answers come as b, a and then c. Nothing may open
    // before the last one, or the stacking order would follow the answers.
    provider->answerWaiting(2);
    provider->answerWaiting(0);
    EXPECT_EQ(0u, getWindowManager()->getWindowCount());
    EXPECT_EQ(0, workspace->starting);
    provider->answerWaiting(1);
    EXPECT_TRUE(log.contains("consumeObject objsInLookup=3"));
    EXPECT_TRUE(log.contains("openPendingWindows done"));
    ASSERT_EQ(3u, getWindowManager()->getWindowCount());
    // Reported once for the whole batch, not once per window.
    EXPECT_EQ(1, workspace->starting);
    EXPECT_EQ(1, workspace->finished);
    // The one that was on top opened last and is on top again.
    HWND top = GetTopWindow(space->getHandle());
    IWindow* topWindow = IWindow::findWindow(top);
    ASSERT_NE(nullptr, topWindow);
    // Windows reopen from the bottom up, b, c, a, so the last index is the one on top.
    EXPECT_EQ(window(2), topWindow);
    EXPECT_EQ(a.get(), objectAsProducer(producerAsObject(a)));
    // One frame before the restart and one from the restore; raising a added none.
    EXPECT_EQ(2, a->made);
}

TEST_F(WindowManagerTest, AnObjectTheProviderDoesNotKnowIsSkippedAndLogged)
{
    Reference<Producer> a(new Producer(providerName, "a")), gone(new Producer(providerName, "gone"));
    provider->producers = {a.get()};
    openWindow(a, nullptr);
    openWindow(gone, nullptr);
    LogCapture log;
    restart();
    // The null answer counts as an arrival: the restore finishes during restart(), with no
    // time-out to wait for, and opens the window that was found.
    EXPECT_TRUE(log.contains("ERROR: no object"));
    EXPECT_TRUE(log.contains("openPendingWindows done"));
    ASSERT_EQ(1u, getWindowManager()->getWindowCount());
    EXPECT_EQ(1, gone->made); // only before the restart
}

TEST_F(WindowManagerTest, TheTimeOutOpensThoseThatArrivedAndLaterOnesAreDropped)
{
    Reference<Producer> a(new Producer(providerName, "a")), b(new Producer(providerName, "b"));
    provider->producers = {a.get(), b.get()};
    openWindow(a, nullptr);
    openWindow(b, nullptr);
    provider->deferred = true;
    restart();
    ASSERT_EQ(2u, provider->waiting.size());
    // The window on top is asked for first, so b is at index 0 and a at index 1. Only a arrives in
    // time.
    provider->answerWaiting(1);
    // The two waits bracket the time-out: nothing is open after 5 seconds, and a is open after 6.5
    // in all.
    pumpFor(5000);
    EXPECT_EQ(0u, getWindowManager()->getWindowCount());
    pumpFor(1500);
    EXPECT_EQ(1u, getWindowManager()->getWindowCount());
    LogCapture log;
    provider->answerWaiting(0);
    EXPECT_TRUE(log.contains("object arrived too late"));
    EXPECT_EQ(1u, getWindowManager()->getWindowCount());
}

TEST_F(WindowManagerTest, AnEarlierRestoresLookupsAndTimerDoNotActOnALaterOne)
{
    Reference<Producer> a(new Producer(providerName, "a")), b(new Producer(providerName, "b"));
    provider->producers = {a.get(), b.get()};
    openWindow(a, nullptr);
    provider->deferred = true;
    restart(); // waits for a
    ASSERT_EQ(1u, provider->waiting.size());
    Reference<IMessage> second(createMessage());
    // Shuts down while the lookup for a is still unanswered; its consumer stays in waiting at
    // index 0.
    shutdownWindowManager();
    provider->deferred = false;
    closeAllWindows();
    // A second session with b open, restored at once.
    initWindowManager(workspace, createMessage());
    openWindow(b, nullptr);
    saveOpenWindows(second);
    closeAllWindows();
    shutdownWindowManager();
    provider->deferred = true;
    initWindowManager(workspace, second);
    // Index 0 is from the first restore and index 1 from the second, which waits for b alone.
    ASSERT_EQ(2u, provider->waiting.size());
    LogCapture log;
    provider->answerWaiting(0); // a, from the first restore
    // Had the late answer been counted here, the second restore would have had its one expected
    // object and opened the wrong window.
    EXPECT_EQ(0u, getWindowManager()->getWindowCount());
    EXPECT_TRUE(log.contains("object of an earlier restore dropped"));
    pumpFor(200);
    provider->answerWaiting(1);
    ASSERT_EQ(1u, getWindowManager()->getWindowCount());
}

TEST_F(WindowManagerTest, AnEmptyRestoreReportsAtOnceAndSavesDoNotGrowTheStore)
{
    // With nothing saved, the start and the end are still both reported, so a workspace waiting
    // for the end isn't left hanging.
    EXPECT_EQ(1, workspace->starting);
    EXPECT_EQ(1, workspace->finished);

    Reference<Producer> a(new Producer(providerName, "a"));
    openWindow(a, nullptr);
    window(0)->destroy(); // a kind state for "a"
    pumpPending();
    const unsigned int kind = getWindowManager()->getKindSettingsId(string(providerName), string("a"));
    openWindow(a, nullptr);
    saveOpenWindows(main);
    vector<unsigned int> first;
    unpackIds(main->get(string("open")), first);
    ASSERT_EQ(1u, first.size());
    saveOpenWindows(main);
    vector<unsigned int> second;
    unpackIds(main->get(string("open")), second);
    ASSERT_EQ(1u, second.size());
    // Each save writes fresh settings for the open windows and removes those of the save before,
    // so repeated saves don't pile up. The kind's settings are listed apart, under "wm-id", and
    // stay.
    EXPECT_EQ(nullptr, getSettings(first[0], nullptr, 0)); // the earlier save's own went
    EXPECT_NE(nullptr, getSettings(second[0], nullptr, 0));
    EXPECT_NE(nullptr, getSettings(kind, nullptr, 0)); // nothing else
    vector<unsigned int> kinds;
    unpackIds(main->get(string("wm-id")), kinds);
    ASSERT_EQ(1u, kinds.size());
    EXPECT_EQ(kind, kinds[0]);

    // Closing while shut down leaves the kinds alone.
    Reference<IWindow> open(window(0));
    // Differs from the stored bounds, so a write during the close would show in the comparison
    // below.
    open->setBounds(nullptr, Rect(1, 2, 201, 102), 0);
    IMessage* stored = getSettings(kind, nullptr, 0);
    const std::string before = bytes(stored->get(string("bounds")));
    shutdownWindowManager();
    EXPECT_FALSE(isWindowManagerActive());
    open->destroy();
    pumpPending();
    EXPECT_EQ(before, bytes(stored->get(string("bounds"))));
    EXPECT_EQ(kind, getWindowManager()->getKindSettingsId(string(providerName), string("a")));
}

TEST_F(WindowManagerTest, AtOneHundredFortyFourDotsPerInchBoundsAreKeptAtNinetySix)
{
    setDPI(144, 144);
    Reference<Producer> p(new Producer(providerName, "hi"));
    openWindow(p, nullptr);
    // Bounds are stored times 96 / 144: 150 becomes 100, 60 becomes 40, 450 becomes 300 and 300
    // becomes 200. Reopening multiplies by 1.5 and gets the same pixels back, as these numbers
    // divide evenly.
    window(0)->setBounds(nullptr, Rect(150, 60, 450, 300), 0);
    window(0)->destroy();
    pumpPending();
    IMessage* kind = getSettings(getWindowManager()->getKindSettingsId(string(providerName), string("hi")), nullptr, 0);
    ASSERT_NE(nullptr, kind);
    Rect at96;
    ASSERT_TRUE(unpackRect(kind->get(string("bounds")), at96));
    EXPECT_EQ(Rect(100, 40, 300, 200), at96);
    openWindow(p, nullptr);
    EXPECT_EQ(Rect(150, 60, 450, 300), window(0)->getBounds());
}

TEST(WindowManagerDeathTest, ManagingSomethingThatIsNotAWindowStops)
{
    // Derives from IBase but not from IWindow, so the call compiles and the mismatch can only be
    // found at run time, where it must end the process.
    class NotAWindow : public virtual IBase {};
    EXPECT_DEATH(openWindow(new NotAWindow(), string("x")), "");
}

} // namespace

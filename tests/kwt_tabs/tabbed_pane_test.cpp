// The tabbed pane in a real top-level window: pages in order, selection and
// its listener, hidden tabs, the strip that slides and its "..." popup,
// mouse clicks, Ctrl+Tab through the pump, the selected tab kept in the
// settings store, and the strip's pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kwt/app/application.h"
#include "kwt/app/tab_cycle.h"
#include "kwt/gdi/dpi.h"
#include "kwt/persist/persistent.h"
#include "kwt/persist/settings_save.h"
#include "kwt/persist/settings_store.h"
#include "kwt/tabs/tab_pane.h"
#include "kwt/tabs/tab_strip.h"
#include "tests/kwt_tabs/tab_host.h"
#include "tests/support/process_folder.h"

namespace {

const char* const TITLES[] = {"General", "Interfaces", "Addresses", "Routes",  "Firewall",
                              "Queues",  "Bridges",    "Wireless",  "Logging", "Users"};

struct Tabs {
    Tabs(int count, int width) : pane(createTabbedPane())
    {
        for (int i = 0; i < count; ++i) {
            Reference<Page> page(new Page(Color(40 + 20 * i, 200 - 15 * i, 90)));
            pages.push_back(page);
            pane->addTab(string(TITLES[i]), page.get(), static_cast<unsigned int>(i));
        }
        host = showHost(Rect(40, 40, 40 + width, 300), {pane.get()});
    }
    ~Tabs()
    {
        host->destroy();
        pumpPending();
    }
    // The strip as the pane must lay it out, from the same measurements.
    StripLayout expectedStrip(std::vector<int> hidden = {})
    {
        vector<StripTab> tabs;
        for (int i = 0; i < pane->getTabCount(); ++i)
            tabs.add(StripTab(guiTextSize(TITLES[i]), true, false));
        for (int i : hidden)
            tabs[i].visible = false;
        StripLayout strip;
        layoutTabStrip(tabs, pane->getSelected(), guiTextSize("..."), getEMSize(0.2f), pane->getClientAreaBounds(),
                       strip);
        return strip;
    }
    int shownPages()
    {
        int n = 0;
        for (auto& p : pages)
            n += p->isVisible() ? 1 : 0;
        return n;
    }

    Reference<ITabPane> pane;
    std::vector<Reference<Page>> pages;
    Reference<Host> host;
};

Point centre(const Rect& r) { return Point((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// Reads the popup menu while its modal loop runs, then posts keys to it.
struct PopupDriver {
    std::vector<std::string> items;
    std::vector<bool> checked;
    std::vector<WPARAM> keys;
    HWND target = nullptr;
};
PopupDriver* driver = nullptr;

void CALLBACK drivePopup(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    HWND popup = FindWindowA("#32768", nullptr);
    HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageA(popup, 0x01E1 /* MN_GETHMENU */, 0, 0)) : nullptr;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof(text);
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        driver->items.push_back(text);
        driver->checked.push_back((info.fState & MFS_CHECKED) != 0);
    }
    for (WPARAM k : driver->keys)
        PostMessageA(driver->target, WM_KEYDOWN, k, 0);
}

class SavedTabs : public IPersistent {
public:
    explicit SavedTabs(ITabPane* pane) : pane(pane) {}
    void restoreState(IMessage* message) override { pane->restoreState(message); }
    void saveState(IMessage* message, unsigned int) override { pane->saveState(message); }
    ITabPane* pane;
};

} // namespace

TEST(TabbedPane, TypeQueries)
{
    Reference<ITabPane> pane(createTabbedPane());
    EXPECT_EQ(pane->cast(11), static_cast<void*>(pane.get()));
    EXPECT_NE(pane->cast(203), nullptr);
    EXPECT_NE(pane->cast(1), nullptr);
    EXPECT_EQ(pane->getSelected(), -1);
    EXPECT_EQ(pane->getTabCount(), 0);
}

TEST(TabbedPane, PagesKeepTheirOrderAndTheSelectionItsTab)
{
    Reference<ITabPane> pane(createTabbedPane());
    Reference<Recorder> recorder(new Recorder());
    pane->setListener(recorder);
    Reference<Recorder> second(new Recorder());
    pane->setListener(second); // the first listener stays
    Reference<Page> b(new Page(Color(1, 2, 3))), a(new Page(Color(1, 2, 3))), c(new Page(Color(1, 2, 3)));
    EXPECT_EQ(pane->addTab(string("B"), b.get(), 5), 0);
    EXPECT_EQ(pane->getSelected(), 0);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(pane->addTab(string("A"), a.get(), 1), 0);
    EXPECT_EQ(pane->addTab(string("C"), c.get(), 5), 2);
    // The selection follows tab "B" to its new place.
    EXPECT_EQ(pane->getSelected(), 1);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(pane->findTab(string("C")), static_cast<IBase*>(static_cast<IWindow*>(c.get())));
    EXPECT_EQ(pane->findTab(string("D")), nullptr);
    EXPECT_EQ(a->getParent(), pane.get());

    pane->select(2);
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(c->isVisible());
    pane->select(3); // out of range: nothing
    pane->select(-1);
    EXPECT_EQ(pane->getSelected(), 2);
    EXPECT_EQ(recorder->events.size(), 2u);
    EXPECT_TRUE(second->events.empty());
    pane->removeListener(second); // not the one set: stays
    pane->select(0);
    EXPECT_EQ(recorder->events.size(), 3u);
    pane->removeListener(recorder);
    pane->select(1);
    EXPECT_EQ(recorder->events.size(), 3u);
}

TEST(TabbedPane, HidingTabsMovesTheSelectionOn)
{
    Reference<ITabPane> pane(createTabbedPane());
    std::vector<Reference<Page>> pages;
    for (int i = 0; i < 3; ++i) {
        pages.push_back(new Page(Color(1, 2, 3)));
        pane->addTab(string(TITLES[i]), pages.back().get(), 0);
    }
    pane->select(1);
    pane->setTabVisible(1, false);
    EXPECT_EQ(pane->getSelected(), 2);
    pane->setTabVisible(0, false);
    pane->cycle(true); // only tab 2 is left
    EXPECT_EQ(pane->getSelected(), 2);
    pane->setTabVisible(2, false);
    EXPECT_EQ(pane->getSelected(), -1);
    // No tab left to show: no page is shown either.
    for (auto& p : pages)
        EXPECT_FALSE(p->isVisible());
    pane->setTabVisible(0, true);
    pane->cycle(false);
    EXPECT_EQ(pane->getSelected(), 0);
    EXPECT_TRUE(pages[0]->isVisible());
    pane->setTabVisible(7, false); // no such tab
    EXPECT_EQ(pane->getSelected(), 0);
}

// A tab hidden while it was the only one leaves nothing selected; a tab
// added then, or shown again, is selected, so that the pane never shows an
// empty page under visible tabs.
TEST(TabbedPane, ATabAddedOrShownWhileNoneIsSelectedIsSelected)
{
    Reference<ITabPane> pane(createTabbedPane());
    std::vector<Reference<Page>> pages;
    for (int i = 0; i < 3; ++i)
        pages.push_back(new Page(Color(1, 2, 3)));
    pane->addTab(string(TITLES[0]), pages[0].get(), 0);
    pane->setTabVisible(0, false);
    EXPECT_EQ(pane->getSelected(), -1);
    pane->addTab(string(TITLES[1]), pages[1].get(), 0);
    EXPECT_EQ(pane->getSelected(), 1);
    EXPECT_TRUE(pages[1]->isVisible());
    pane->addTab(string(TITLES[2]), pages[2].get(), 0);
    EXPECT_EQ(pane->getSelected(), 1) << "a tab added beside a selected one leaves the selection";
    pane->setTabVisible(0, true);
    EXPECT_EQ(pane->getSelected(), 1) << "a tab shown beside a selected one leaves the selection";

    Reference<ITabPane> single(createTabbedPane());
    Reference<Page> only(new Page(Color(1, 2, 3)));
    single->addTab(string(TITLES[0]), only.get(), 0);
    single->setTabVisible(0, false);
    EXPECT_FALSE(only->isVisible());
    single->setTabVisible(0, true);
    EXPECT_EQ(single->getSelected(), 0);
    EXPECT_TRUE(only->isVisible());
}

TEST(TabbedPane, StateMessageHoldsTheSelectedTitle)
{
    Reference<ITabPane> pane(createTabbedPane());
    Reference<IMessage> message(createMessage());
    pane->saveState(message);
    ASSERT_NE(message->get(string("tab")), nullptr);
    EXPECT_TRUE(message->get(string("tab"))->empty());
    std::vector<Reference<Page>> pages;
    for (int i = 0; i < 3; ++i) {
        pages.push_back(new Page(Color(1, 2, 3)));
        pane->addTab(string(TITLES[i]), pages.back().get(), 0);
    }
    message->set(string("tab"), string("Addresses"));
    pane->setTabVisible(2, false);
    pane->restoreState(message); // a hidden tab is not chosen
    EXPECT_EQ(pane->getSelected(), 0);
    pane->setTabVisible(2, true);
    pane->restoreState(message);
    EXPECT_EQ(pane->getSelected(), 2);
}

TEST(TabbedPane, SelectedTabSurvivesASaveAndALoadOfTheSettingsStore)
{
    releaseSettingsStore();
    SettingsCollector previous = setSettingsCollector(storeAllSettings);
    const ProcessFolder scratch("kwt-tabs");
    string path = string(scratch.at("settings.sxf").c_str());
    {
        Tabs tabs(5, 500);
        SavedTabs saved(tabs.pane);
        registerPersistent(tabs.host.get(), &saved);
        setMainWindow(tabs.host);
        tabs.pane->select(3);
        ASSERT_TRUE(saveSettings(path));
        setMainWindow(nullptr);
        unregisterPersistent(tabs.host.get(), &saved);
    }
    releaseSettingsStore();
    loadSettings(path);
    {
        Tabs tabs(5, 500);
        SavedTabs saved(tabs.pane);
        registerPersistent(tabs.host.get(), &saved);
        setMainWindow(tabs.host);
        EXPECT_EQ(tabs.pane->getSelected(), 0);
        loadAllSettings(Point());
        EXPECT_EQ(tabs.pane->getSelected(), 3);
        EXPECT_TRUE(tabs.pages[3]->isVisible());
        EXPECT_EQ(tabs.shownPages(), 1);
        setMainWindow(nullptr);
        unregisterPersistent(tabs.host.get(), &saved);
    }
    setSettingsCollector(previous);
    releaseSettingsStore();
    DeleteFileA(path.c_str());
}

TEST(TabbedPane, PagesFillTheAreaBelowTheStrip)
{
    Tabs tabs(3, 400);
    StripLayout strip = tabs.expectedStrip();
    ASSERT_EQ(strip.rects.size(), 3u); // they fit: no "..." button
    Rect client = tabs.pane->getClientAreaBounds();
    Rect expected(client.left + 2, strip.rects[2].bottom + 1, client.right - 2, client.bottom - 2);
    for (auto& p : tabs.pages)
        EXPECT_EQ(p->getBounds(), expected);

    // A page that asks for no room gets none, and its tab no width.
    Reference<Page> empty(new Page(Color(0, 0, 0), Point(0, 0)));
    tabs.pane->addTab(string("Empty"), empty.get(), 1);
    tabs.pane->layout();
    EXPECT_TRUE(empty->getBounds().isEmpty());
    // Pages answer twice their minimum when asked for more.
    int stripHeight = strip.rects[2].bottom - client.top;
    Point preferred = tabs.pane->computeSize(-1, -1);
    EXPECT_GE(preferred.x, 80 + 4);
    EXPECT_EQ(preferred.y, 60 + 3 + stripHeight);
    EXPECT_EQ(tabs.pane->computeSize(0, 0).y, 30 + 3 + stripHeight);
}

TEST(TabbedPane, ClicksOnTabsSelectThemAndFocusThePage)
{
    Tabs tabs(3, 400);
    tabs.pages[1]->setTabStop(true);
    StripLayout strip = tabs.expectedStrip();
    Point on = centre(strip.rects[1]);
    sendMouse(tabs.host, WM_LBUTTONDOWN, on);
    EXPECT_EQ(IWindow::getCaptureWindow(), tabs.pane.get());
    sendMouse(tabs.host, WM_LBUTTONUP, on);
    EXPECT_EQ(IWindow::getCaptureWindow(), nullptr);
    EXPECT_EQ(tabs.pane->getSelected(), 1);
    EXPECT_TRUE(tabs.pages[1]->isVisible());
    EXPECT_EQ(tabs.shownPages(), 1);
    EXPECT_GE(tabs.pages[1]->focused, 1);

    // Released off the pressed tab: no selection.
    strip = tabs.expectedStrip();
    sendMouse(tabs.host, WM_LBUTTONDOWN, centre(strip.rects[2]));
    sendMouse(tabs.host, WM_LBUTTONUP, centre(strip.rects[0]));
    EXPECT_EQ(tabs.pane->getSelected(), 1);
    // A double click selects like a click.
    sendMouse(tabs.host, WM_LBUTTONDBLCLK, centre(strip.rects[2]));
    EXPECT_EQ(tabs.pane->getSelected(), 2);
    EXPECT_EQ(IWindow::getCaptureWindow(), nullptr);
}

TEST(TabbedPane, NarrowStripSlidesAndListsEveryTabInThePopup)
{
    Tabs tabs(10, 260);
    tabs.pane->select(7);
    StripLayout strip = tabs.expectedStrip();
    ASSERT_EQ(strip.rects.size(), 11u) << "the tabs must overflow this pane";
    EXPECT_GE(strip.firstShown, 1);
    EXPECT_LE(strip.firstShown, 6);
    EXPECT_GE(strip.lastShown, 7);
    // The first shown tab sits where tab 0 does in a wide pane, and a click
    // there chooses it.
    Rect first = strip.rects[strip.firstShown];
    EXPECT_LE(first.left, tabs.pane->getClientAreaBounds().left + getEMSize(0.2f));
    int shown = strip.firstShown;
    sendMouse(tabs.host, WM_LBUTTONDOWN, centre(first));
    sendMouse(tabs.host, WM_LBUTTONUP, centre(first));
    EXPECT_EQ(tabs.pane->getSelected(), shown);

    // "..." lists all ten tabs, the selected one checked; choosing the fourth
    // item selects tab 3.
    tabs.pane->select(7);
    strip = tabs.expectedStrip();
    PopupDriver popup;
    popup.target = tabs.host->getHandle();
    popup.keys = {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN};
    driver = &popup;
    SetTimer(nullptr, 0, 300, drivePopup);
    sendMouse(tabs.host, WM_LBUTTONDOWN, centre(strip.rects[10]));
    driver = nullptr;
    ASSERT_EQ(popup.items.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(popup.items[i], TITLES[i]);
        EXPECT_EQ(popup.checked[i], i == 7) << i;
    }
    EXPECT_EQ(tabs.pane->getSelected(), 3);
    // Selecting tab 3 slid the strip back so that it shows.
    strip = tabs.expectedStrip();
    EXPECT_LE(strip.firstShown, 3);
    EXPECT_GE(strip.lastShown, 3);

    // Hidden tabs are left out of the list.
    tabs.pane->setTabVisible(4, false);
    strip = tabs.expectedStrip({4});
    ASSERT_EQ(strip.rects.size(), 11u);
    PopupDriver again;
    again.target = tabs.host->getHandle();
    again.keys = {VK_ESCAPE};
    driver = &again;
    SetTimer(nullptr, 0, 300, drivePopup);
    sendMouse(tabs.host, WM_LBUTTONDOWN, centre(strip.rects[10]));
    driver = nullptr;
    EXPECT_EQ(again.items.size(), 9u);
    EXPECT_EQ(tabs.pane->getSelected(), 3);
}

TEST(TabbedPane, CtrlTabCyclesThroughThePump)
{
    Tabs tabs(3, 400);
    tabs.pane->setTabVisible(1, false);
    HWND window = tabs.host->getHandle();
    setModifiers(false, true);
    PostMessageA(window, WM_KEYDOWN, VK_TAB, 1);
    pumpPending();
    EXPECT_EQ(tabs.pane->getSelected(), 2);
    PostMessageA(window, WM_KEYDOWN, VK_TAB, 1);
    pumpPending();
    EXPECT_EQ(tabs.pane->getSelected(), 0);
    setModifiers(true, true);
    PostMessageA(window, WM_KEYDOWN, VK_TAB, 1);
    pumpPending();
    EXPECT_EQ(tabs.pane->getSelected(), 2);
    setModifiers(false, false);
    // Tab alone moves the focus, not the tab.
    PostMessageA(window, WM_KEYDOWN, VK_TAB, 1);
    pumpPending();
    EXPECT_EQ(tabs.pane->getSelected(), 2);
}

TEST(TabbedPane, SelectedTabIsRaisedIntoThePage)
{
    Tabs tabs(3, 400);
    tabs.pane->select(1);
    pumpPending();
    StripLayout strip = tabs.expectedStrip();
    Capture image(tabs.host);
    Color face = SysColor(COLOR_BTNFACE);
    Color dim = face.brightness(90);
    Color highlight = SysColor(COLOR_BTNHIGHLIGHT);
    Rect selected = strip.rects[1];
    Rect other = strip.rects[0];
    // Inside the tabs, clear of the titles.
    EXPECT_EQ(image.at(selected.left + 2, selected.top + 2), face);
    EXPECT_EQ(image.at(other.left + 2, other.top + 2), dim);
    EXPECT_EQ(image.at(strip.rects[2].left + 2, strip.rects[2].top + 2), dim);
    // The page frame's top line runs under the other tabs, not the selected.
    EXPECT_EQ(image.at(other.left + 3, other.bottom - 1), highlight);
    EXPECT_EQ(image.at(selected.left + 3, selected.bottom - 1), face);
    // The selected tab stands above the others: its top edge runs where
    // there is only background above them.
    EXPECT_EQ(image.at(selected.left + 3, selected.top), highlight);
    EXPECT_EQ(image.at(other.left + 3, selected.top), face);
    EXPECT_EQ(image.at(other.left + 3, other.top), face.brightness(120));
    // Its title is drawn: dark pixels in the tab.
    EXPECT_GT(image.count(selected, SysColor(COLOR_BTNTEXT)), 10);
    // The selected page shows, the others do not.
    Point inPage = centre(tabs.pages[1]->getBounds());
    EXPECT_EQ(image.at(inPage), tabs.pages[1]->color);
}

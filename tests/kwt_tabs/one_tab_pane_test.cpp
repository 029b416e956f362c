// The one-tab pane: the page interface without a strip, its clamped
// cycling, the measured header and its dark bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kwt/gdi/dc.h"
#include "kwt/tabs/tab_pane.h"
#include "tests/kwt_tabs/tab_host.h"

namespace {

// Holds a pane with three pages of equal order, so they sit at indexes 0 to 2 as added. It
// measures the titles itself, which gives the header tests expected sizes that don't come from the
// pane.
struct OneTab {
    OneTab() : pane(createOneTabPane())
    {
        const char* titles[] = {"Interface <ether1>", "Status", "Traffic"};
        for (int i = 0; i < 3; ++i) {
            pages.push_back(new Page(Color(30 + 60 * i, 160, 220 - 60 * i)));
            pane->addTab(string(titles[i]), pages.back().get(), 0);
            widest = std::max(widest, guiTextSize(titles[i]).x);
            highest = std::max(highest, guiTextSize(titles[i]).y);
        }
    }
    Reference<ITabPane> pane;
    std::vector<Reference<Page>> pages;
    int widest = 0;
    int highest = 0;
};

// Counts within the given list only; a page added to the pane but not to the list isn't seen.
int shown(const std::vector<Reference<Page>>& pages)
{
    int n = 0;
    for (auto& p : pages)
        n += p->isVisible() ? 1 : 0;
    return n;
}

} // namespace

TEST(OneTabPane, TypeQueriesAndPagesThatAreNoWindows)
{
    Reference<ITabPane> pane(createOneTabPane());
    EXPECT_EQ(pane->cast(11), static_cast<void*>(pane.get()));
    EXPECT_NE(pane->cast(1), nullptr);
    EXPECT_EQ(pane->cast(203), nullptr);
    Reference<IBase> plain(new IBase());
    // A refused page also returns 0, the index a first tab would get, so the count of 0 below is
    // what tells a refusal from an addition.
    EXPECT_EQ(pane->addTab(string("Plain"), plain.get(), 0), 0);
    EXPECT_EQ(pane->addTab(string("Nothing"), nullptr, 0), 0);
    EXPECT_EQ(pane->getTabCount(), 0);
    EXPECT_EQ(pane->getSelected(), -1);
}

TEST(OneTabPane, OnePageShowsAndCyclingStopsAtTheEnds)
{
    OneTab t;
    ITabPane* pane = t.pane;
    EXPECT_EQ(pane->getSelected(), 0);
    EXPECT_TRUE(t.pages[0]->isVisible());
    EXPECT_EQ(shown(t.pages), 1);
    pane->cycle(false);
    EXPECT_EQ(pane->getSelected(), 0);
    // Three steps from index 0 of three pages go 1, 2, 2; a pane that wrapped round would end at
    // 0.
    pane->cycle(true);
    pane->cycle(true);
    pane->cycle(true);
    EXPECT_EQ(pane->getSelected(), 2);
    EXPECT_TRUE(t.pages[2]->isVisible());
    EXPECT_EQ(shown(t.pages), 1);
    pane->cycle(false);
    EXPECT_EQ(pane->getSelected(), 1);

    // Equal orders keep the order of adding; a page put in front keeps the
    // selection on the page it was on.
    Reference<Page> back(new Page(Color(0, 0, 0)));
    EXPECT_EQ(pane->addTab(string("Back"), back.get(), 0), 3);
    EXPECT_FALSE(back->isVisible());
    Reference<Page> late(new Page(Color(0, 0, 0)));
    Reference<Page> early(new Page(Color(0, 0, 0)));
    Reference<ITabPane> ordered(createOneTabPane());
    ordered->addTab(string("Late"), late.get(), 9);
    EXPECT_EQ(ordered->addTab(string("Early"), early.get(), 1), 0);
    // Late was selected at index 0; Early, with order 1 against 9, goes in front of it, so the
    // same page is now index 1.
    EXPECT_EQ(ordered->getSelected(), 1);
    EXPECT_TRUE(late->isVisible());
    EXPECT_FALSE(early->isVisible());
    EXPECT_EQ(ordered->findTab(string("Late")), static_cast<IBase*>(static_cast<IWindow*>(late.get())));

    // An index out of range leaves nothing selected and nothing shown.
    pane->select(9);
    EXPECT_EQ(pane->getSelected(), -1);
    EXPECT_EQ(shown(t.pages), 0);
    pane->select(2);
    EXPECT_EQ(pane->getSelected(), 2);
}

TEST(OneTabPane, TabStripOperationsDoNothing)
{
    OneTab t;
    Reference<Recorder> recorder(new Recorder());
    t.pane->setListener(recorder);
    t.pane->setTabVisible(0, false);
    t.pane->select(1);
    EXPECT_TRUE(recorder->events.empty());
    Reference<IMessage> message(createMessage());
    t.pane->saveState(message);
    EXPECT_EQ(message->count(), 0u);
    // Restoring would move to Traffic, index 2, if the message were read; the selection has to
    // stay at 1.
    message->set(string("tab"), string("Traffic"));
    t.pane->restoreState(message);
    EXPECT_EQ(t.pane->getSelected(), 1);
}

TEST(OneTabPane, HeaderIsMeasuredFromTheTitlesAndPagesSitBelowIt)
{
    OneTab t;
    int headerHeight = t.highest + 10;
    // A page prefers 80 x 60 and needs at least 40 x 30. Its width is a floor that the widest
    // title plus 14 can exceed, while the header's height is added to the page's.
    EXPECT_EQ(t.pane->computeSize(-1, -1), Point(std::max(t.widest + 14, 80), 60 + headerHeight));
    EXPECT_EQ(t.pane->computeSize(0, 0), Point(std::max(t.widest + 14, 40), 30 + headerHeight));
    // The header stays as measured.
    Reference<Page> wide(new Page(Color(0, 0, 0)));
    t.pane->addTab(string("A much longer title than any of the others"), wide.get(), 5);
    EXPECT_EQ(t.pane->computeSize(0, 0).x, std::max(t.widest + 14, 40));

    Reference<Host> host = showHost(Rect(60, 60, 460, 360), {t.pane.get()});
    Rect client = t.pane->getClientAreaBounds();
    // Page 0 is the selected one here, so this also shows that a hidden page gets its bounds.
    EXPECT_EQ(t.pages[1]->getBounds(), Rect(client.left, client.top + headerHeight, client.right, client.bottom));

    // The focus goes on to the selected page.
    t.pane->select(1);
    // Selecting may already have focused the page, so only the growth from this count is tested.
    int before = t.pages[1]->focused;
    t.pane->requestFocus();
    EXPECT_GT(t.pages[1]->focused, before);
    host->destroy();
    pumpPending();
}

TEST(OneTabPane, DarkHeaderCarriesTheTitleInWhite)
{
    OneTab t;
    Reference<Host> host = showHost(Rect(60, 60, 460, 360), {t.pane.get()});
    Rect client = t.pane->getClientAreaBounds();
    int headerHeight = t.highest + 10;
    // The dark bar lies inside the header: a text height of 13 gives a header of 23 and a bar from
    // row 2 to row 16, with face colour above and below it.
    Rect bar(client.left + 2, client.top + 2, client.right - 2, client.top + headerHeight - 6);
    Color white(255, 255, 255);
    {
        Capture image(host);
        EXPECT_EQ(image.at(bar.left + 1, bar.top + 1), SysColor(COLOR_BTNSHADOW));
        EXPECT_EQ(image.at(bar.right - 2, bar.bottom - 1), SysColor(COLOR_BTNSHADOW));
        EXPECT_EQ(image.at(client.left + 1, client.top + 1), SysColor(COLOR_BTNFACE));
        EXPECT_EQ(image.at(client.left + 1, client.top + headerHeight - 3), SysColor(COLOR_BTNFACE));
        EXPECT_GT(image.count(bar, white), 10);
        // Allows for a text start 6 pixels into the bar and 2 pixels of slack; past the widest
        // title no white may appear.
        EXPECT_EQ(image.count(Rect(bar.left + 6 + t.widest + 2, bar.top, bar.right, bar.bottom), white), 0);
        EXPECT_EQ(image.at(client.left + 10, client.top + headerHeight + 10), t.pages[0]->color);
    }
    t.pane->select(-1);
    {
        // A capture is painted once, on construction, so the cleared title needs a new one.
        Capture image(host);
        EXPECT_EQ(image.count(bar, white), 0);
        EXPECT_EQ(image.at(bar.left + 1, bar.top + 1), SysColor(COLOR_BTNSHADOW));
    }
    host->destroy();
    pumpPending();
}

// A window with an overflowing tab strip, a one-tab pane and a status bar
// with a cut text, kept as a screenshot for people to look at.
#include <gtest/gtest.h>

#include "kwt/status_bar/status_bar.h"
#include "kwt/tabs/tab_pane.h"
#include "tests/kwt_tabs/tab_host.h"

TEST(Showcase, TabsOneTabPaneAndStatusBar)
{
    Reference<ITabPane> tabs(createTabbedPane());
    const char* titles[] = {"General", "Interfaces", "Addresses", "Routes",  "Firewall",
                            "Queues",  "Bridges",    "Wireless",  "Logging", "Users"};
    for (int i = 0; i < 10; ++i)
        tabs->addTab(string(titles[i]), new Page(Color(70 + 15 * i, 150, 210 - 12 * i)), static_cast<unsigned int>(i));
    tabs->select(7);
    Reference<ITabPane> one(createOneTabPane());
    one->addTab(string("Interface <ether1>"), new Page(Color(250, 250, 240)), 0);
    Reference<IStatusBar> bar(createStatusBar());
    bar->addField(1);
    bar->addField(2);
    bar->addField(3);
    // Twice the default weight of 6, as this field holds the long text.
    bar->setFieldWeight(1, 12);
    string cut("Connected to 192.168.88.1 as admin, uptime 3 days 4 hours 12 minutes");
    bar->setFieldText(1, cut);
    bar->setFieldText(2, string("Safe Mode"));
    bar->setFieldColor(2, Color(200, 0, 0));
    bar->setFieldText(3, string("3.41"));
    // The order matters: the host gives the first child the space left over and stacks the others
    // at the bottom, so the status bar, added last, is lowest.
    Reference<Host> host = showHost(Rect(80, 80, 500, 420), {tabs.get(), one.get(), bar.get()});
    host->setText(string("kwt tabs"));

    // Each round asks for a repaint, handles the queued messages and waits 50 ms, about a quarter
    // of a second in all before the screenshot.
    for (int i = 0; i < 5; ++i) {
        host->invalidate(true);
        pumpPending();
        Sleep(50);
    }
    // Only the taking of the screenshot is tested, not how it looks.
    EXPECT_TRUE(takeScreenshot(host->getHandle(), "kwt_tabs.png"));
    host->destroy();
    pumpPending();
}

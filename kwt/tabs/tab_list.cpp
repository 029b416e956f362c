/*
 * Inserts a tab by walking back from the end past larger orders, so order 2 added to 1, 2, 5 lands
 * at index 2; titles are searched from the front.
 */
#include "kwt/tabs/tab_list.h"

int TabList::insert(const string& title, IWindow* page, uint32_t order)
{
    uint32_t at = tabs.size();
    while (at > 0 && tabs[at - 1].order > order)
        --at;
    PaneTab tab;
    tab.title = title;
    tab.page = page;
    tab.order = order;
    tabs.insert(tabs.begin() + at, tab);
    return static_cast<int>(at);
}

int TabList::find(const string& title) const
{
    for (uint32_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].title == title)
            return static_cast<int>(i);
    return -1;
}

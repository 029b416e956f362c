#pragma once
// The tabs both tab panes keep: pages in order of their sort key.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "kwt/window/iwindow.h"

struct PaneTab {
    string title;
    Reference<IWindow> page;
    uint32_t order = 0;
    bool visible = true;
    // The page's minimum size was (0, 0) at the last layout.
    bool empty = false;
};

class TabList {
public:
    uint32_t size() const { return tabs.size(); }
    PaneTab& operator[](uint32_t i) { return tabs[i]; }
    bool has(int index) const { return index >= 0 && static_cast<uint32_t>(index) < tabs.size(); }

    // After the last tab whose order is not greater; answers the index.
    int insert(const string& title, IWindow* page, uint32_t order);
    // The first tab with the title, or -1.
    int find(const string& title) const;

private:
    vector<PaneTab> tabs;
};

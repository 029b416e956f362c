#pragma once
// Panes that show one page of several at a time (type id 11): the tabbed
// pane chooses the page through its own strip of tabs and cycles on
// Ctrl+Tab; the one-tab pane shows the page under a dark header with its
// title.
#include "foundation/event.h"
#include "foundation/string.h"
#include "foundation/type_ids.h"
#include "kwt/persist/settings_message.h"
#include "kwt/window/iwindow.h"

class ITabPane : public IWindow {
public:
    enum { TYPE_ID = TYPE_ID_TAB_PANE };

    // Pages stay in ascending order, a new one after those of equal order;
    // answers the new tab's index.
    virtual int addTab(const string& title, IBase* page, unsigned int order) = 0;
    virtual IBase* findTab(const string& title) = 0;
    virtual void cycle(bool forward) = 0;
    virtual void select(int index) = 0;
    virtual int getSelected() = 0;
    virtual int getTabCount() = 0;
    virtual void setTabVisible(int index, bool visible) = 0;
    // Told of every selection; the first listener set stays.
    virtual void setListener(EventListener* listener) = 0;
    virtual void removeListener(EventListener* listener) = 0;
    // The selected tab's title under the key "tab".
    virtual void restoreState(IMessage* message) = 0;
    virtual void saveState(IMessage* message) = 0;
};

ITabPane* createTabbedPane();
ITabPane* createOneTabPane();

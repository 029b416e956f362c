#pragma once
// The older host's windows as a plug-in builds them: listeners the host
// calls with an event, and the table window, a set of tabs each showing one
// object map in columns, with toolbar buttons and row-menu entries. The
// host owns a window it was given; the window holds its columns and
// listeners.
#include "plugins/host_older/older_columns.h"
#include "plugins/host_older/older_maps.h"

WAVOR2_BEGIN

// What a button or a row-menu entry hands its listener.
class IEvent : public IBase {
public:
    // The window that sent the event; its type query answers the table
    // (TABLE_CAST) when it shows one.
    virtual IBase* window() = 0;
    // The row a row-menu entry was chosen on; null for a button.
    virtual IObject* row() = 0;
};

class IEventListener : public IBase {
public:
    virtual void onEvent(IEvent* event) = 0;
};

// The type query that gives a window's table.
static const unsigned int TABLE_CAST = 120;

class ITable {
public:
    // The ids of the selected rows of the current tab, in table order.
    virtual void selectedIds(vector<unsigned int>& ids) = 0;

protected:
    ~ITable() {}
};

class ITableWindow : public IBase {
public:
    // A new tab; the calls below fill the newest tab.
    virtual void addTab(const char* name) = 0;
    virtual void setContainer(IObjectMap* rows) = 0;
    // width in pixels.
    virtual void addColumn(IColumn* column, const char* caption, unsigned int width) = 0;
    // The tab's flag (the first tab of Wireless Tables sets 1).
    virtual void setTabFlag(unsigned int flag) = 0;
    // A toolbar button with a text and one of the module's icons.
    virtual void addButton(IEventListener* listener, const char* caption, int icon) = 0;
    // An entry of the row menu.
    virtual void addRowAction(const char* caption, IEventListener* listener, unsigned int flag) = 0;
};

// A new table window (count 0); tabbed: one pane per tab.
QUENLIB_OLDER_API ITableWindow* createTableWindow(IBase* parent, const char* title, bool tabbed);

// The global handler's command without an awaited reply.
QUENLIB_OLDER_API void sendCommand(unsigned int command, const unsigned int* path, const nv::message& record);

WAVOR2_END

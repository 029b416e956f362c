#pragma once
// The older host's panes as a plug-in's own windows build them: an MDI
// pane (a child window of the host's frame with a title), a toolbar of
// numbered buttons, a table pane over an object map, a tabbed pane and a
// framed pane. Each pane is counted (count 0 from its factory); a pane
// that another one takes is acquired by it. A pane's window lives as long
// as its pane.
#include "plugins/host_older/older_windows.h"

WAVOR2_BEGIN

// Told of a window's event; the window holds the listener.
class IPaneListener : public IBase {
public:
    virtual void onPaneEvent() = 0;
};

// The window of a pane.
class IPaneWindow {
public:
    virtual void setTitle(const string& title) = 0;
    // Called once when the window is destroyed (closed by the user, by
    // close() or with the host's frame).
    virtual void addDestroyListener(IPaneListener* listener) = 0;
    // Called each time the window becomes the active one.
    virtual void addActivateListener(IPaneListener* listener) = 0;
    // Takes the keyboard focus.
    virtual void focus() = 0;
    // Closes the window as its close box does.
    virtual void close() = 0;

protected:
    ~IPaneWindow() {}
};

// The type query of a pane that gives its window.
static const unsigned int PANE_WINDOW_CAST = 1;

inline IPaneWindow* paneWindow(IBase* pane)
{
    return pane ? static_cast<IPaneWindow*>(pane->cast(PANE_WINDOW_CAST)) : nullptr;
}

class IToolbar;

class IMDIPane : public IBase {
public:
    virtual void setToolbar(IToolbar* toolbar) = 0;
    // The window filling the pane below the toolbar.
    virtual void setContent(IPaneWindow* window) = 0;
};

class IToolbar : public IBase {
public:
    virtual void setInsets(int left, int top, int right, int bottom) = 0;
    // A button at that index (0 to 15).
    virtual void addButton(unsigned int index, const char* caption) = 0;
    virtual void setListener(unsigned int index, IEventListener* listener) = 0;
    // A gap at an index no button takes.
    virtual void addSeparator(unsigned int index) = 0;
    // Lays the buttons out once they are in place; `from` is the first
    // index laid out anew (every tool passes 0).
    virtual void layOut(unsigned int from) = 0;
};

class ITablePane : public IBase {
public:
    virtual void setInsets(int left, int top, int right, int bottom) = 0;
    virtual void setContainer(IObjectMap* rows) = 0;
    virtual void addColumn(IColumn* column, const char* caption, unsigned int width) = 0;
    // Told with the row (IEvent::row) that the user opens.
    virtual void setOpenListener(IEventListener* listener) = 0;
    // The ids of the selected rows in table order.
    virtual void selectedIds(vector<unsigned int>& ids) = 0;
    // One width per column in pixels.
    virtual void columnWidths(vector<unsigned int>& widths) = 0;
    // Taken only with one width per column.
    virtual void setColumnWidths(const vector<unsigned int>& widths) = 0;
    // By priority: the column's index, 0x80 added when descending.
    virtual void sortOrder(vector<unsigned int>& order) = 0;
    // Taken only when every entry names a column of the table, none twice.
    virtual void setSortOrder(const vector<unsigned int>& order) = 0;
    // The pane's flag and its second setting (the snooper's tabs).
    virtual void setFlag(unsigned int flag) = 0;
    virtual void setSecond(unsigned int first, unsigned int second) = 0;
    // The two-number list the snooper's tables are given (its meaning is
    // the host's).
    virtual void setNumberList(unsigned int first, unsigned int second) = 0;
};

class ITabbedPane : public IBase {
public:
    virtual void addTab(const char* title, IPaneWindow* window) = 0;
};

class IFramedPane : public IBase {
public:
    virtual void setCenter(IPaneWindow* window) = 0;
};

// The rows of a small table that the plug-in fills (each row held).
class ITableData : public IBase {
public:
    virtual void clear() = 0;
    virtual void add(IObject* row) = 0;
};

// A small table over table data, its columns added one by one.
class IDataTable : public IBase {
public:
    virtual void setData(ITableData* data) = 0;
    virtual void addColumn(IColumn* column, const char* caption, unsigned int width) = 0;
};

// An MDI child of the host's frame (null parent: the frame itself).
QUENLIB_OLDER_API IMDIPane* createMDIPane(IBase* parent, const char* title, IIcon* icon, int x, int y);
QUENLIB_OLDER_API IToolbar* createToolbar(IBase* pane, bool flat);
QUENLIB_OLDER_API ITablePane* createTablePane(IBase* pane, bool flag);
QUENLIB_OLDER_API ITabbedPane* createTabbedPane(IBase* pane);
QUENLIB_OLDER_API IFramedPane* createFramedPane(IBase* parent, const char* caption);
QUENLIB_OLDER_API ITableData* createTableData();
// Its window goes into the pane (a framed pane's center).
QUENLIB_OLDER_API IDataTable* createTable(IBase* pane, bool flag);

WAVOR2_END

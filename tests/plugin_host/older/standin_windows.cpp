// The older stand-in's table windows: each records what the plug-in built
// (title, tabs, their maps, columns with widths, flags, buttons and row
// menus) and shows its rows as the columns give them. A test opens a
// service's window, selects rows, presses buttons and chooses row-menu
// entries through the plain-C test API, as a user would.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "plugins/host_older/older_windows.h"
#include "plugins/host_older/older_base.h"
#include "tests/plugin_host/older/standin_older_api.h"
#include "tests/plugin_host/older/standin_windows.h"
#include "tests/plugin_host/older/standin_helpers.h"

WAVOR2_BEGIN

namespace {

// The column is kept by a reference taken in addColumn and given back in the window's destructor;
// caption and width are only recorded.
struct ShownColumn {
    IColumn* data;
    std::string caption;
    unsigned int width;
};

// One shape serves both buttons and row-menu entries; the field that doesn't apply is stored as 0.
struct Action {
    std::string caption;
    IEventListener* listener;
    int icon;          // buttons
    unsigned int flag; // row-menu entries
};

struct Tab {
    std::string name;
    IObjectMap* rows = nullptr;
    unsigned int flag = 0;
    std::vector<ShownColumn> columns;
    std::vector<Action> buttons;
    std::vector<Action> rowActions;
    // Ids exactly as the test passed them to select; they are not checked against the rows of the
    // map.
    std::vector<unsigned int> selection;
};

// Keeps plain pointers and takes no reference on the window or the row, so both must stay alive
// for as long as a listener uses the event.
class HostEvent : public Counted<IEvent> {
public:
    HostEvent(IBase* from, IObject* on) : from(from), on(on) {}
    IBase* window() override { return from; }
    IObject* row() override { return on; }

private:
    IBase* from;
    IObject* on;
};

class HostTableWindow : public Counted<ITableWindow>, public ITable {
public:
    HostTableWindow(const char* title, bool tabbed) : title(title ? title : ""), tabbed(tabbed) {}
    // Gives back each reference taken by setContainer, addColumn, addButton and addRowAction, so a
    // test can see whether the plug-in's objects are freed with their window.
    ~HostTableWindow() override
    {
        for (Tab& t : tabs) {
            let(t.rows);
            for (ShownColumn& c : t.columns)
                let(c.data);
            for (Action& a : t.buttons)
                let(a.listener);
            for (Action& a : t.rowActions)
                let(a.listener);
        }
    }
    // The void pointer carries the ITable part, which may lie at another address than the window
    // itself. Whoever receives it must cast it back to ITable first, as showTableWindow does.
    void* cast(unsigned int id) override { return id == TABLE_CAST ? static_cast<ITable*>(this) : nullptr; }

    void addTab(const char* name) override
    {
        tabs.push_back(Tab());
        tabs.back().name = name ? name : "";
    }
    void setContainer(IObjectMap* rows) override
    {
        Tab& t = newest();
        // The new map is held before the old one is let go, so setting the same map again can't
        // drop its last reference in between.
        held(rows);
        let(t.rows);
        t.rows = rows;
    }
    void addColumn(IColumn* column, const char* caption, unsigned int width) override
    {
        newest().columns.push_back(ShownColumn{held(column), caption ? caption : "", width});
    }
    void setTabFlag(unsigned int flag) override { newest().flag = flag; }
    void addButton(IEventListener* listener, const char* caption, int icon) override
    {
        newest().buttons.push_back(Action{caption ? caption : "", held(listener), icon, 0});
    }
    void addRowAction(const char* caption, IEventListener* listener, unsigned int flag) override
    {
        newest().rowActions.push_back(Action{caption ? caption : "", held(listener), 0, flag});
    }
    // Gives the selection of the tab last chosen by select, or of tab 0 before that. The caller's
    // old ids are cleared first, so with no tabs the result is empty.
    void selectedIds(vector<unsigned int>& ids) override
    {
        ids.clear();
        if (current < tabs.size())
            for (unsigned int id : tabs[current].selection)
                ids.push_back(id);
    }

    std::string recording()
    {
        std::string out = "table-window \"" + title + "\" tabbed=" + std::to_string(tabbed) + "\n";
        for (Tab& t : tabs) {
            out += "tab \"" + t.name + "\" flag=" + std::to_string(t.flag) +
                   " rows=" + (t.rows ? std::to_string(t.rows->count()) : std::string("none")) + "\n";
            for (ShownColumn& c : t.columns)
                out += "  column \"" + c.caption + "\" " + std::to_string(c.width) + "\n";
            for (Action& a : t.buttons)
                out += "  button \"" + a.caption + "\" icon=" + std::to_string(a.icon) + "\n";
            for (Action& a : t.rowActions)
                out += "  row-action \"" + a.caption + "\" flag=" + std::to_string(a.flag) + "\n";
            std::vector<IColumn*> columns;
            for (ShownColumn& c : t.columns)
                columns.push_back(c.data);
            // A tab without a map prints no rows, as the null check comes before count() in the
            // condition.
            for (unsigned int i = 0; t.rows && i < t.rows->count(); ++i)
                out += "  row" + rowCells(columns.data(), columns.size(), t.rows->objectAt(i)) + "\n";
        }
        return out;
    }
    // Makes the tab current for later fire and selectedIds calls and replaces its selection; a
    // count of 0 empties it. With two tabs, 0 and 1 are accepted, while 2 returns false and
    // changes nothing.
    bool select(unsigned int tab, const unsigned int* ids, unsigned int count)
    {
        if (tab >= tabs.size())
            return false;
        current = tab;
        tabs[tab].selection.assign(ids, ids + count);
        return true;
    }
    // The button or entry of the current tab; the event names this window.
    bool fire(bool button, const char* caption, unsigned int rowIndex)
    {
        if (current >= tabs.size() || !caption)
            return false;
        Tab& t = tabs[current];
        // Runs the first action whose caption matches exactly and that has a listener; an entry
        // without one is passed over, so a later one of the same caption can still answer.
        for (Action& a : button ? t.buttons : t.rowActions) {
            if (a.caption != caption || !a.listener)
                continue;
            IObject* row = nullptr;
            if (!button) {
                // rowIndex is a position in the map, not an id as in select. Without a row there
                // is nothing to act on, so the listener isn't called.
                row = t.rows ? t.rows->objectAt(rowIndex) : nullptr;
                if (!row)
                    return false;
            }
            HostEvent* event = held(new HostEvent(static_cast<ITableWindow*>(this), row));
            // The listener may close this window or show another one, which gives up the host's
            // reference. This extra one keeps the window alive until onEvent returns; after
            // release() only the local event is touched.
            acquire();
            a.listener->onEvent(event);
            release();
            event->release();
            return true;
        }
        return false;
    }

private:
    // Setters work on the tab added last. A plug-in that sets a map or column before adding a tab
    // gets one with an empty name.
    Tab& newest()
    {
        if (tabs.empty())
            addTab("");
        return tabs.back();
    }

    std::string title;
    bool tabbed;
    std::vector<Tab> tabs;
    unsigned int current = 0;
};

// Holds one reference, taken in showTableWindow and given back when another window is shown or the
// test closes this one.
HostTableWindow* shownWindow = nullptr; // the window the host shows

} // namespace

std::string rowCells(IColumn* const* columns, size_t count, IObject* row)
{
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        IColumn* c = columns[i];
        out += " | " + (c ? text(c->cellText(row)) : std::string("?"));
        // A negative value means no bar, while 0 is a bar and is printed. A cell "x" with 250
        // becomes " | x [250/1000]"; a null column gives " | ?".
        int bar = c ? c->barPerMille(row) : -1;
        if (bar >= 0)
            out += " [" + std::to_string(bar) + "/1000]";
    }
    return out;
}

IEvent* createHostEvent(IBase* window, IObject* row) { return new HostEvent(window, row); }

ITableWindow* createTableWindow(IBase*, const char* title, bool tabbed) { return new HostTableWindow(title, tabbed); }

bool showTableWindow(IBase* window)
{
    void* table = window ? window->cast(TABLE_CAST) : nullptr;
    if (!table)
        return false;
    // Undoes the steps of cast in reverse order. This relies on each window that answers
    // TABLE_CAST being a HostTableWindow.
    HostTableWindow* shown = static_cast<HostTableWindow*>(static_cast<ITable*>(table));
    // Held before the old window is let go, so showing the same window twice doesn't destroy it.
    held(shown);
    let(shownWindow);
    shownWindow = shown;
    return true;
}

extern "C" {

unsigned int quenlib_older_test_window_dump(char* out, unsigned int capacity)
{
    return copyText(shownWindow ? shownWindow->recording() : std::string(), out, capacity);
}

int quenlib_older_test_window_select(unsigned int tab, const unsigned int* ids, unsigned int count)
{
    return shownWindow && shownWindow->select(tab, ids, count) ? 1 : 0;
}

int quenlib_older_test_window_press(const char* caption)
{
    return shownWindow && shownWindow->fire(true, caption, 0) ? 1 : 0;
}

int quenlib_older_test_window_row_action(const char* caption, unsigned int row)
{
    return shownWindow && shownWindow->fire(false, caption, row) ? 1 : 0;
}

void quenlib_older_test_window_close(void)
{
    HostTableWindow* w = shownWindow;
    // Cleared before the reference is given up, so code that runs while the window is destroyed
    // already finds no shown window.
    shownWindow = nullptr;
    let(w);
}

} // extern "C"

WAVOR2_END

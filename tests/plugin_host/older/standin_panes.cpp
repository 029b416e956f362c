// The older stand-in's panes: each records what the plug-in built (title,
// icon, toolbar buttons in call order, insets, the table's columns and
// layout, tabs) and shows its rows as the columns give them. The frame
// shows every MDI pane until it is closed; closing one tells its destroy
// listeners and lets the pane go. A test presses buttons, selects and
// opens rows, activates and closes the newest pane through the plain-C
// test API.
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugins/host_older/older_panes.h"
#include "plugins/host_older/older_base.h"
#include "tests/plugin_host/older/standin_object_window.h"
#include "tests/plugin_host/older/standin_older_api.h"
#include "tests/plugin_host/older/standin_windows.h"
#include "tests/plugin_host/older/standin_helpers.h"

// Keeps what the plug-in builds as plain objects in memory and turns them into indented text a
// test can compare. Each pane class joins a counted interface with HostWindow, and a container
// calls describe on the windows it holds, so one dump walks from an MDI pane down through its
// content. The shared state is the list behind shownPanes: createMDIPane appends to it,
// HostMDIPane::destroy takes panes out, and the test functions act on its last entry. Factories
// hand out the other parts, which live by the references that panes and the plug-in hold on them.
WAVOR2_BEGIN

namespace {

std::string insetText(const int* insets)
{
    return std::to_string(insets[0]) + "," + std::to_string(insets[1]) + "," + std::to_string(insets[2]) + "," +
           std::to_string(insets[3]);
}

class HostTablePane;

// The window of a stand-in pane: the pane owns it, and a pane that takes
// the window as its content holds the pane.
class HostWindow : public IPaneWindow {
public:
    // The pointer is stored, not copied, so kind must outlive the window; the pane classes pass
    // string literals. It also prefixes the recorded lines, as in "table-focus".
    explicit HostWindow(const char* kind) : kind(kind) {}
    // Only gives back the references taken when the listeners were added. No event is sent from
    // here: destroy events come from HostMDIPane::destroy alone.
    virtual ~HostWindow()
    {
        for (IPaneListener* l : destroyListeners)
            let(l);
        for (IPaneListener* l : activateListeners)
            let(l);
    }
    // The counted side of the same object. A holder of a window takes and drops its reference
    // through this, as the window side is used here only as a plain pointer.
    virtual IBase* pane() = 0;
    // The table pane this window is, if it is one.
    virtual HostTablePane* asTable() { return nullptr; }
    virtual std::string describe(const std::string& indent) = 0;

    // Leaves a line in the host record as well as the new title. The title given to an MDI pane's
    // constructor is stored directly and leaves no such line.
    void setTitle(const string& title) override
    {
        windowTitle = text(title);
        recordHostLine(std::string(kind) + "-title \"" + windowTitle + "\"");
    }
    // Nothing checks for duplicates: a listener added twice is held twice, and an MDI pane tells
    // it twice.
    void addDestroyListener(IPaneListener* listener) override { destroyListeners.push_back(held(listener)); }
    void addActivateListener(IPaneListener* listener) override { activateListeners.push_back(held(listener)); }
    void focus() override { recordHostLine(std::string(kind) + "-focus"); }
    // Panes inside others have no frame to leave, so the request is only noted. HostMDIPane
    // overrides this with a real close.
    void close() override { recordHostLine(std::string(kind) + "-close ignored"); }

    void activate()
    {
        for (IPaneListener* l : activateListeners)
            l->onPaneEvent();
    }

protected:
    const char* kind;
    std::string windowTitle;
    std::vector<IPaneListener*> destroyListeners;
    std::vector<IPaneListener*> activateListeners;
};

// An unchecked downcast: the window must come from one of the pane classes below, since any other
// implementation of IPaneWindow would make the result invalid.
HostWindow* hostWindow(IPaneWindow* window) { return static_cast<HostWindow*>(window); }

class HostToolbar : public Counted<IToolbar> {
public:
    explicit HostToolbar(bool flat) : flat(flat) {}
    ~HostToolbar() override
    {
        for (auto& b : listeners)
            let(b.second);
    }
    void setInsets(int left, int top, int right, int bottom) override
    {
        insets[0] = left, insets[1] = top, insets[2] = right, insets[3] = bottom;
    }
    // Accepts indexes 0 to 15, each once. captionOf gives a non-null pointer even for an empty
    // caption, so a button without text still blocks its index. A refusal goes into the items and
    // thus shows in the dump at the place of the call.
    void addButton(unsigned int index, const char* caption) override
    {
        if (index > 15 || captionOf(index)) {
            items.push_back("refused button " + std::to_string(index));
            return;
        }
        buttons.push_back(std::make_pair(index, std::string(caption ? caption : "")));
        items.push_back("button " + std::to_string(index));
    }
    // Listeners are kept apart from the buttons, so one may be set before its button is added, or
    // for an index that has none.
    void setListener(unsigned int index, IEventListener* listener) override
    {
        for (auto& b : listeners)
            if (b.first == index) {
                // The new listener is held before the old one is let go; if both are the same
                // object, the reverse order could drop its last reference.
                held(listener);
                let(b.second);
                b.second = listener;
                return;
            }
        listeners.push_back(std::make_pair(index, held(listener)));
    }
    void addSeparator(unsigned int index) override { items.push_back("separator " + std::to_string(index)); }
    void layOut(unsigned int from) override { items.push_back("lay-out " + std::to_string(from)); }

    std::string describe(const std::string& indent)
    {
        std::string out = indent + "toolbar flat=" + std::to_string(flat) + " insets " + insetText(insets) + "\n";
        for (const std::string& item : items) {
            out += indent + "  " + item;
            // The text "button " is 7 characters long, so the index starts at position 7: "button
            // 3" gives 3, and the line becomes button 3 "Save", with no-listener after it if none
            // is set. "refused button 16" starts differently and is printed as it is. An item of
            // this form exists only if its button was stored, so captionOf finds a caption here.
            if (item.compare(0, 7, "button ") == 0) {
                unsigned int index = static_cast<unsigned int>(std::stoul(item.substr(7)));
                out += std::string(" \"") + captionOf(index) + "\"" + (listenerOf(index) ? "" : " no-listener");
            }
            out += "\n";
        }
        return out;
    }
    // Gives the listener of the first button with exactly this caption, or null for a null or
    // unknown caption or a button without a listener. No reference is added for the caller.
    IEventListener* listenerFor(const char* caption)
    {
        for (auto& b : buttons)
            if (caption && b.second == caption)
                return listenerOf(b.first);
        return nullptr;
    }

private:
    const char* captionOf(unsigned int index)
    {
        for (auto& b : buttons)
            if (b.first == index)
                return b.second.c_str();
        return nullptr;
    }
    IEventListener* listenerOf(unsigned int index)
    {
        for (auto& b : listeners)
            if (b.first == index)
                return b.second;
        return nullptr;
    }

    bool flat;
    int insets[4] = {0, 0, 0, 0};
    std::vector<std::string> items;
    std::vector<std::pair<unsigned int, std::string>> buttons;
    std::vector<std::pair<unsigned int, IEventListener*>> listeners;
};

class HostTablePane : public Counted<ITablePane>, public HostWindow {
public:
    explicit HostTablePane(bool flag) : HostWindow("table"), flag(flag) {}
    ~HostTablePane() override
    {
        let(rows);
        let(openListener);
        for (IColumn* c : columns)
            let(c);
    }
    // The cast to IPaneWindow must come before the pointer becomes void*. With two base classes
    // the window part has its own address inside the object, and a void* made from this directly
    // would point at the wrong part.
    void* cast(unsigned int id) override { return id == PANE_WINDOW_CAST ? static_cast<IPaneWindow*>(this) : nullptr; }
    IBase* pane() override { return static_cast<ITablePane*>(this); }
    HostTablePane* asTable() override { return this; }

    void setInsets(int left, int top, int right, int bottom) override
    {
        insets[0] = left, insets[1] = top, insets[2] = right, insets[3] = bottom;
    }
    // The map is kept by reference and read again by each describe and open, so later changes to
    // its rows show up without another call. Holding the new map first keeps it alive when the
    // same map is set again.
    void setContainer(IObjectMap* map) override
    {
        held(map);
        let(rows);
        rows = map;
    }
    // Columns, captions and widths are parallel lists: entry i of each belongs to column i, so
    // they must grow together.
    void addColumn(IColumn* column, const char* caption, unsigned int width) override
    {
        columns.push_back(held(column));
        captions.push_back(caption ? caption : "");
        widths.push_back(width);
    }
    void setOpenListener(IEventListener* listener) override
    {
        held(listener);
        let(openListener);
        openListener = listener;
    }
    void selectedIds(vector<unsigned int>& ids) override
    {
        ids.clear();
        for (unsigned int id : selection)
            ids.push_back(id);
    }
    void columnWidths(vector<unsigned int>& out) override
    {
        out.clear();
        for (unsigned int w : widths)
            out.push_back(w);
    }
    // Takes the widths for all columns or none: a list of another length is noted and leaves the
    // old widths untouched, which keeps one width per column.
    void setColumnWidths(const vector<unsigned int>& given) override
    {
        if (given.size() != widths.size()) {
            recordHostLine("table-widths refused");
            return;
        }
        for (unsigned int i = 0; i < given.size(); ++i)
            widths[i] = given[i];
    }
    void sortOrder(vector<unsigned int>& out) override
    {
        out.clear();
        for (unsigned int s : order)
            out.push_back(s);
    }
    // Each entry is a column index in the low 7 bits, with 0x80 for the reversed direction: 0x02
    // is shown as "2+" and 0x82 as "2-". Values above 0xFF, unknown columns and repeated columns
    // are refused, so 0x02 followed by 0x82 fails. The order is stored only after the whole list
    // has passed, so a refusal keeps the previous one; an empty list clears it.
    void setSortOrder(const vector<unsigned int>& given) override
    {
        std::vector<bool> seen(columns.size(), false);
        for (unsigned int i = 0; i < given.size(); ++i) {
            unsigned int column = given[i] & 0x7F;
            if (given[i] > 0xFF || column >= columns.size() || seen[column]) {
                recordHostLine("table-sort refused");
                return;
            }
            seen[column] = true;
        }
        order.assign(given.begin(), given.end());
    }
    void setFlag(unsigned int value) override { paneFlag = value; }
    void setSecond(unsigned int first, unsigned int second) override
    {
        secondSetting = std::to_string(first) + "," + std::to_string(second);
    }
    void setNumberList(unsigned int first, unsigned int second) override
    {
        numberList = std::to_string(first) + "," + std::to_string(second);
    }

    std::string describe(const std::string& indent) override
    {
        // "rows=none" means no container was set, while "rows=0" means one that is empty. The
        // settings after it are added only once they differ from their initial state, which keeps
        // the dump of a plain table short.
        std::string out = indent + "table flag=" + std::to_string(flag) + " insets " + insetText(insets) +
                          " rows=" + (rows ? std::to_string(rows->count()) : std::string("none")) +
                          (openListener ? " open" : "");
        if (paneFlag)
            out += " pane-flag=" + std::to_string(paneFlag);
        if (!secondSetting.empty())
            out += " second=" + secondSetting;
        if (!numberList.empty())
            out += " list=" + numberList;
        out += "\n";
        for (size_t i = 0; i < columns.size(); ++i)
            out += indent + "  column \"" + captions[i] + "\" " + std::to_string(widths[i]) + "\n";
        if (!order.empty()) {
            out += indent + "  sort";
            for (unsigned int s : order)
                out += " " + std::to_string(s & 0x7F) + ((s & 0x80) ? "-" : "+");
            out += "\n";
        }
        for (unsigned int i = 0; rows && i < rows->count(); ++i)
            out += indent + "  row" + rowCells(columns.data(), columns.size(), rows->objectAt(i)) + "\n";
        return out;
    }
    // Replaces the previous selection with count ids read from the array. They are not compared
    // with the rows; selectedIds returns them in the same order.
    void select(const unsigned int* ids, unsigned int count) { selection.assign(ids, ids + count); }
    // Sends the open listener an event with this pane as its source and the row as its object.
    // Without a container, a row at the index or a listener, nothing is sent and the result is
    // false.
    bool open(unsigned int index)
    {
        IObject* row = rows ? rows->objectAt(index) : nullptr;
        if (!row || !openListener)
            return false;
        // Held for the length of the call, so that a listener which takes and drops its own
        // reference does not end the event early.
        IEvent* event = held(createHostEvent(static_cast<ITablePane*>(this), row));
        openListener->onEvent(event);
        event->release();
        return true;
    }

private:
    bool flag;
    int insets[4] = {0, 0, 0, 0};
    IObjectMap* rows = nullptr;
    IEventListener* openListener = nullptr;
    std::vector<IColumn*> columns;
    std::vector<std::string> captions;
    std::vector<unsigned int> widths;
    std::vector<unsigned int> order;
    std::vector<unsigned int> selection;
    unsigned int paneFlag = 0;
    std::string secondSetting;
    std::string numberList;
};

class HostTabbedPane : public Counted<ITabbedPane>, public HostWindow {
public:
    HostTabbedPane() : HostWindow("tabbed") {}
    ~HostTabbedPane() override
    {
        for (auto& t : tabs)
            let(hostWindow(t.second)->pane());
    }
    void* cast(unsigned int id) override { return id == PANE_WINDOW_CAST ? static_cast<IPaneWindow*>(this) : nullptr; }
    IBase* pane() override { return static_cast<ITabbedPane*>(this); }
    // The tab holds the window's pane until the tabbed pane itself is destroyed; there is no
    // removal. A null window adds no tab and leaves a line in the record.
    void addTab(const char* title, IPaneWindow* window) override
    {
        if (!window) {
            recordHostLine("tab refused");
            return;
        }
        held(hostWindow(window)->pane());
        tabs.push_back(std::make_pair(std::string(title ? title : ""), window));
    }
    std::string describe(const std::string& indent) override
    {
        std::string out = indent + "tabbed\n";
        for (auto& t : tabs)
            out += indent + "  tab \"" + t.first + "\"\n" + hostWindow(t.second)->describe(indent + "    ");
        return out;
    }

private:
    std::vector<std::pair<std::string, IPaneWindow*>> tabs;
};

class HostTableData : public Counted<ITableData> {
public:
    ~HostTableData() override { clear(); }
    void clear() override
    {
        for (IObject* row : rows)
            let(row);
        rows.clear();
    }
    // Null rows are skipped, so the loops over rows need no check. Each stored row is held until
    // clear, which the destructor also calls.
    void add(IObject* row) override
    {
        if (row)
            rows.push_back(held(row));
    }
    std::vector<IObject*> rows;
};

// A small table: its columns and the rows of its data, cell by cell.
class HostDataTable : public Counted<IDataTable>, public HostWindow {
public:
    explicit HostDataTable(bool flag) : HostWindow("data-table"), flag(flag) {}
    ~HostDataTable() override
    {
        let(data);
        for (auto& c : columns)
            let(c.column);
    }
    void* cast(unsigned int id) override { return id == PANE_WINDOW_CAST ? static_cast<IPaneWindow*>(this) : nullptr; }
    IBase* pane() override { return static_cast<IDataTable*>(this); }
    // The data must come from createTableData, as it is cast without a check. It is shared rather
    // than copied: rows added after this call still appear in the next dump.
    void setData(ITableData* rows) override
    {
        held(rows);
        let(data);
        data = static_cast<HostTableData*>(rows);
    }
    void addColumn(IColumn* column, const char* caption, unsigned int width) override
    {
        columns.push_back(DataColumn{held(column), caption ? caption : "", width});
    }
    std::string describe(const std::string& indent) override
    {
        std::string out = indent + "data-table flag=" + std::to_string(flag) + "\n";
        for (auto& c : columns)
            out += indent + "  column \"" + c.caption + "\" " + std::to_string(c.width) + "\n";
        // With no data the loop runs over an empty list. The two branches differ in kind, so the
        // row list is copied for the loop; the copy holds plain pointers and adds no references.
        for (IObject* row : data ? data->rows : std::vector<IObject*>()) {
            out += indent + "  row";
            for (auto& c : columns)
                out += " | " + text(c.column->cellText(row));
            out += "\n";
        }
        return out;
    }

private:
    struct DataColumn {
        IColumn* column;
        std::string caption;
        unsigned int width;
    };
    bool flag;
    HostTableData* data = nullptr;
    std::vector<DataColumn> columns;
};

class HostFramedPane : public Counted<IFramedPane>, public HostWindow {
public:
    explicit HostFramedPane(const char* caption) : HostWindow("framed"), caption(caption ? caption : "") {}
    ~HostFramedPane() override
    {
        if (center)
            let(hostWindow(center)->pane());
    }
    void* cast(unsigned int id) override { return id == PANE_WINDOW_CAST ? static_cast<IPaneWindow*>(this) : nullptr; }
    IBase* pane() override { return static_cast<IFramedPane*>(this); }
    // The new center is held before the old one is let go, so setting the same window again is
    // harmless. Null empties the frame.
    void setCenter(IPaneWindow* window) override
    {
        if (window)
            held(hostWindow(window)->pane());
        if (center)
            let(hostWindow(center)->pane());
        center = window;
    }
    std::string describe(const std::string& indent) override
    {
        return indent + "framed \"" + caption + "\"\n" + (center ? hostWindow(center)->describe(indent + "  ") : "");
    }

private:
    std::string caption;
    IPaneWindow* center = nullptr;
};

class HostMDIPane;
// Panes in order of creation, the newest last. Each entry stands for one reference owned by the
// frame, taken in createMDIPane and given back in destroy.
std::vector<HostMDIPane*>& shownPanes()
{
    static std::vector<HostMDIPane*>* panes = new std::vector<HostMDIPane*>; // outlives a plug-in's unload
    return *panes;
}

class HostMDIPane : public Counted<IMDIPane>, public HostWindow {
public:
    HostMDIPane(const char* title, IIcon* icon, int x, int y)
        : HostWindow("pane"), icon(icon ? std::to_string(icon->number()) : std::string("none")), x(x), y(y)
    {
        // Serials start at 1, which leaves 0 free to mean "no pane" in paneSerial and paneShown. A
        // test can keep a serial and ask about it after the pane is gone, when a pointer would no
        // longer be usable.
        static unsigned int made = 0;
        serial = ++made;
        windowTitle = title ? title : "";
    }
    ~HostMDIPane() override
    {
        let(toolbar);
        if (content)
            let(hostWindow(content)->pane());
    }
    void* cast(unsigned int id) override { return id == PANE_WINDOW_CAST ? static_cast<IPaneWindow*>(this) : nullptr; }
    IBase* pane() override { return static_cast<IMDIPane*>(this); }

    void setToolbar(IToolbar* bar) override
    {
        held(bar);
        let(toolbar);
        toolbar = bar;
    }
    void setContent(IPaneWindow* window) override
    {
        if (window)
            held(hostWindow(window)->pane());
        if (content)
            let(hostWindow(content)->pane());
        content = window;
    }
    // The plug-in's way to close the pane. The line is recorded on each call, even if the pane has
    // already left the frame and destroy then does nothing.
    void close() override
    {
        recordHostLine("pane-close");
        destroy();
    }

    // The window goes: its destroy listeners hear it once, then the frame
    // lets the pane go.
    void destroy()
    {
        std::vector<HostMDIPane*>& panes = shownPanes();
        auto at = std::find(panes.begin(), panes.end(), this);
        if (at == panes.end())
            return;
        // Leaves the list before any listener runs, so a listener that calls close again finds no
        // entry and returns at once; otherwise the listeners would be told again and the frame's
        // reference dropped twice.
        panes.erase(at);
        for (IPaneListener* l : destroyListeners)
            l->onPaneEvent();
        // Must stay the last step: this may be the final reference, after which the object and its
        // listener lists are gone.
        release();
    }
    std::string describe(const std::string& indent) override
    {
        std::string out = indent + "pane \"" + windowTitle + "\" icon=" + icon + " " + std::to_string(x) + "," +
                          std::to_string(y) + " destroy-listeners=" + std::to_string(destroyListeners.size()) +
                          " activate-listeners=" + std::to_string(activateListeners.size()) + "\n";
        if (toolbar)
            out += static_cast<HostToolbar*>(toolbar)->describe(indent + "  ");
        if (content)
            out += hostWindow(content)->describe(indent + "  ");
        return out;
    }
    HostToolbar* bar() { return static_cast<HostToolbar*>(toolbar); }
    unsigned int serial;
    // The table the pane shows as its content.
    HostTablePane* table() { return content ? hostWindow(content)->asTable() : nullptr; }

private:
    std::string icon;
    int x, y;
    IToolbar* toolbar = nullptr;
    IPaneWindow* content = nullptr;
};

HostMDIPane* newestPane() { return shownPanes().empty() ? nullptr : shownPanes().back(); }

bool noMDIPanes = false;

} // namespace

// The reference taken here is the frame's own, not the caller's, so a plug-in that wants to use
// the pane after it closes must hold it itself. The parent is ignored. When panes are switched off
// the result is null and the refusal is recorded.
IMDIPane* createMDIPane(IBase*, const char* title, IIcon* icon, int x, int y)
{
    if (noMDIPanes) {
        recordHostLine("mdi-pane refused");
        return nullptr;
    }
    HostMDIPane* pane = held(new HostMDIPane(title, icon, x, y)); // the frame shows it
    shownPanes().push_back(pane);
    return pane;
}

IToolbar* createToolbar(IBase*, bool flat) { return new HostToolbar(flat); }

ITablePane* createTablePane(IBase*, bool flag) { return new HostTablePane(flag); }

ITabbedPane* createTabbedPane(IBase*) { return new HostTabbedPane; }

// A parent that answers the component slot query is given the pane to adopt. With a null parent,
// or one without a slot, the pane is just returned to the caller.
IFramedPane* createFramedPane(IBase* parent, const char* caption)
{
    HostFramedPane* pane = new HostFramedPane(caption);
    if (void* slot = parent ? parent->cast(COMPONENT_SLOT_CAST) : nullptr)
        static_cast<ComponentSlot*>(slot)->adopt(static_cast<IFramedPane*>(pane));
    return pane;
}

ITableData* createTableData() { return new HostTableData; }

IDataTable* createTable(IBase*, bool flag) { return new HostDataTable(flag); }

std::string describePane(IBase* pane, const std::string& indent)
{
    IPaneWindow* window = paneWindow(pane);
    return window ? hostWindow(window)->describe(indent) : indent + "no pane\n";
}

// Compares addresses of the window part, so the pane is cast to IPaneWindow first. Only panes
// still shown are searched: a closed pane, or a window that is not an MDI pane, gives 0.
unsigned int paneSerial(IPaneWindow* window)
{
    for (HostMDIPane* p : shownPanes())
        if (static_cast<IPaneWindow*>(p) == window)
            return p->serial;
    return 0;
}

bool paneShown(unsigned int serial)
{
    for (HostMDIPane* p : shownPanes())
        if (serial && p->serial == serial)
            return true;
    return false;
}

// Closes from the newest to the oldest. The list is read afresh each round because a destroy
// listener may itself open or close panes; destroy removes its pane first, so each round makes
// progress.
void closeAllPanes()
{
    while (HostMDIPane* p = newestPane())
        p->destroy();
}

extern "C" {

// Affects later createMDIPane calls only and stays in force until set back to 0; panes already
// shown remain.
void quenlib_older_test_set_no_panes(int none) { noMDIPanes = none != 0; }

int quenlib_older_test_panes(void) { return static_cast<int>(shownPanes().size()); }

unsigned int quenlib_older_test_pane_dump(char* out, unsigned int capacity)
{
    HostMDIPane* p = newestPane();
    return copyText(p ? p->describe("") : std::string(), out, capacity);
}

int quenlib_older_test_pane_press(const char* caption)
{
    HostMDIPane* p = newestPane();
    IEventListener* listener = p && p->bar() ? p->bar()->listenerFor(caption) : nullptr;
    if (!listener)
        return 0;
    // The listener may close the pane, which can free the pane, its toolbar and the listener
    // itself in the middle of the call. These references keep both alive until onEvent has
    // returned.
    p->acquire();
    listener->acquire();
    IEvent* event = held(createHostEvent(static_cast<IMDIPane*>(p), nullptr));
    listener->onEvent(event);
    event->release();
    listener->release();
    p->release();
    return 1;
}

// Works only if the newest pane has a table directly as its content; a table inside a tab or a
// framed pane is not searched for, and the result is then 0.
int quenlib_older_test_pane_select(const unsigned int* ids, unsigned int count)
{
    HostMDIPane* p = newestPane();
    HostTablePane* t = p ? p->table() : nullptr;
    if (!t)
        return 0;
    t->select(ids, count);
    return 1;
}

int quenlib_older_test_pane_open_row(unsigned int index)
{
    HostMDIPane* p = newestPane();
    HostTablePane* t = p ? p->table() : nullptr;
    return t && t->open(index) ? 1 : 0;
}

int quenlib_older_test_pane_activate(void)
{
    HostMDIPane* p = newestPane();
    if (!p)
        return 0;
    p->activate();
    return 1;
}

// Calls destroy directly, so no "pane-close" line is recorded. That line therefore marks closes
// requested through the pane's own close method.
int quenlib_older_test_pane_close(void)
{
    HostMDIPane* p = newestPane();
    if (!p)
        return 0;
    p->destroy();
    return 1;
}

} // extern "C"

WAVOR2_END

// The table window of an embedded table in a form (slot_ui.h).
#include "api/container/object_map.h"
#include "gen/slots/slot_ui.h"
#include "gen/table_window/table_pane.h"
#include "gen/type/ctype.h"
#include "kwt/table/itable.h"
#include "kwt/widget/framed_pane.h"
#include "kwt/window/iwindow.h"

namespace {

// Wraps a pane that is neither full nor compact-less: no find box or status bar, and a toolbar
// only if a command asks for one. window() gives the outermost window, so a caller that wants the
// frame must call frame() before it asks.
class EmbeddedTable : public IEmbeddedTable {
public:
    // With single selection on, firstSelected() has at most one row to report. A null selection
    // listener is allowed and leaves selection reporting off.
    EmbeddedTable(CType* list, Skin* entry, IGenericMap* rows, uint32_t visibleRows, EventListener* selection)
        : pane(createTablePane(false, true)), selection(selection)
    {
        ITable* table = pane->getTable();
        table->setVisibleRows(visibleRows, true);
        table->setSingleSelection(true);
        if (selection)
            table->addSelectionListener(selection);
        pane->setMap(rows);
        list->addColumns(entry, pane);
        root = pane->getRoot();
    }
    // The table in a framed pane with the title.
    void frame(const string& title)
    {
        // The local reference keeps the new frame alive until outer takes it over.
        Reference<IFramedPane> framed(createFramedPane(title));
        framed->setCenter(root.get());
        outer = framed.get();
    }
    // The table can outlive this object when a form still holds its window, so the listener must
    // come off here.
    ~EmbeddedTable() override { stop(); }
    void* cast(unsigned int id) override
    {
        // A frame exists only after frame() has run; before that this id gives null.
        if (id == TYPE_ID_FRAMED_PANE)
            return outer ? outer->cast(id) : nullptr;
        return id == TYPE_ID_TABLE_PANE ? pane : nullptr;
    }
    IWindow* window() override { return outer ? outer.get() : root.get(); }
    bool firstSelected(uint32_t& id) override
    {
        vector<uint32_t> ids;
        // Without a listener, or after stop(), the answer is false and id stays untouched.
        if (!selection || pane->getTable()->getSelectedIds(ids) == 0 || ids.empty())
            return false;
        id = ids[0];
        return true;
    }
    void stop() override
    {
        // The null listener marks the table as stopped, so the destructor can call this again
        // without harm.
        if (selection)
            pane->getTable()->removeSelectionListener(selection.get());
        selection = nullptr;
    }

private:
    // The pane lives while its root window lives; holding the root keeps
    // both.
    TablePane* pane;
    Reference<IWindow> root;
    Reference<IWindow> outer; // the frame around the root, when framed
    Reference<EventListener> selection;
};

} // namespace

IEmbeddedTable* slotEmbeddedTable(CType* list, Skin* entry, IGenericMap* rows, uint32_t visibleRows,
                                  EventListener* selection)
{
    return new EmbeddedTable(list, entry, rows, visibleRows, selection);
}

IEmbeddedTable* slotFramedTable(const string& title, CType* list, Skin* entry, IGenericMap* rows, uint32_t visibleRows)
{
    // No listener is passed, so firstSelected() of a framed table answers false whatever is
    // selected.
    EmbeddedTable* table = new EmbeddedTable(list, entry, rows, visibleRows, nullptr);
    table->frame(title);
    return table;
}

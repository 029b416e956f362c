// The table window of an embedded table in a form (slot_ui.h).
#include "api/container/object_map.h"
#include "gen/slots/slot_ui.h"
#include "gen/table_window/table_pane.h"
#include "gen/type/ctype.h"
#include "kwt/table/itable.h"
#include "kwt/window/iwindow.h"

namespace {

class EmbeddedTable : public IEmbeddedTable {
public:
    EmbeddedTable(CType* list, Skin* entry, IGenericMap* rows, uint32_t visibleRows, EventListener* selection)
        : pane(createTablePane(false, true)), selection(selection)
    {
        ITable* table = pane->getTable();
        table->setVisibleRows(visibleRows, true);
        table->setSingleSelection(true);
        table->addSelectionListener(selection);
        pane->setMap(rows);
        list->addColumns(entry, pane);
        root = pane->getRoot();
    }
    ~EmbeddedTable() override { stop(); }
    void* cast(unsigned int id) override { return id == TYPE_ID_TABLE_PANE ? pane : nullptr; }
    IWindow* window() override { return root.get(); }
    bool firstSelected(uint32_t& id) override
    {
        vector<uint32_t> ids;
        if (!selection || pane->getTable()->getSelectedIds(ids) == 0 || ids.empty())
            return false;
        id = ids[0];
        return true;
    }
    void stop() override
    {
        if (selection)
            pane->getTable()->removeSelectionListener(selection.get());
        selection = nullptr;
    }

private:
    // The pane lives while its root window lives; holding the root keeps
    // both.
    TablePane* pane;
    Reference<IWindow> root;
    Reference<EventListener> selection;
};

} // namespace

IEmbeddedTable* slotEmbeddedTable(CType* list, Skin* entry, IGenericMap* rows, uint32_t visibleRows,
                                  EventListener* selection)
{
    return new EmbeddedTable(list, entry, rows, visibleRows, selection);
}

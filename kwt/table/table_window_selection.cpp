// The table's selection as its owners see it: listeners, the status text,
// the selected ids, and activation of a row.
#include "kwt/table/table_window.h"

#include <windows.h>

#include "kwt/model/empty_event.h"
#include "kwt/table/row_count_text.h"
#include "kwt/table/table_event.h"

void TableWindow::selectionNotified()
{
    if (!selectionListeners.empty()) {
        Reference<IEvent> event(createEmptyEvent());
        // A listener may remove itself (or others) while it runs.
        vector<Reference<EventListener>> listeners(selectionListeners);
        for (uint32_t i = 0; i < listeners.size(); ++i)
            listeners[i]->onEvent(event.get());
    }
    // Comes after the listeners, so the text counts whatever they changed.
    updateStatus();
}

void TableWindow::updateStatus()
{
    if (!statusText)
        return;
    ITableData* source = rows.getSource();
    // Three counts go in: the rows in the table, the rows of the source (0 without one) and the
    // selected ids.
    statusText->setText(rowCountText(rows.rowCount(), source ? source->count() : 0, rows.selection().size()));
}

void TableWindow::removeSelectionListener(EventListener* listener)
{
    for (uint32_t i = 0; i < selectionListeners.size(); ++i) {
        // Compared by identity, and the search ends at the first match, so a listener added twice
        // needs two removals.
        if (selectionListeners[i].get() == listener) {
            selectionListeners.erase(selectionListeners.begin() + i);
            return;
        }
    }
}

void TableWindow::selectAll()
{
    if (selection.selectAll())
        repaint();
}

void TableWindow::activate(uint32_t row, uint32_t column, uint8_t flag, bool commentRow)
{
    // A row index past the end is ignored, so a release over a table whose rows have gone does no
    // harm here.
    if (!activateListener || row >= rows.rowCount())
        return;
    // The listener may drop itself while it runs.
    Reference<EventListener> listener(activateListener);
    Reference<TableEvent> event(new TableEvent(this, rows.row(row).object, column, TableEvent::NONE, flag, commentRow));
    listener->onEvent(event.get());
}

// The ids come in the set's own order and need not belong to a present row, unlike getSelectedIds,
// which walks the rows and answers in their order.
uint32_t TableWindow::copyIds(const U32Set& set, vector<uint32_t>& ids)
{
    ids.clear();
    for (U32Set::iterator i = set.begin(); i != set.end(); ++i)
        ids.add(i->key);
    return ids.size();
}

uint32_t TableWindow::getSelectedIds(vector<uint32_t>& ids)
{
    ids.clear();
    for (uint32_t i = 0; i < rows.rowCount(); ++i) {
        if (rows.selection().contains(rows.row(i).id))
            ids.add(rows.row(i).id);
    }
    return ids.size();
}

// The table's filter bar: shown and hidden, restored with the layout, and
// the link that shows every row again.
#include "kwt/table/table_window.h"

#include <windows.h>

void TableWindow::setFilterBarVisible(bool visible)
{
    if (filterBar->isVisible() == visible)
        return;
    FilterRows& bar = filterBar->filterRows();
    if (visible) {
        bar.addRow();
        filterBar->setVisible(true);
    } else {
        filterBar->setVisible(false);
        bar.removeAllRows();
        // The reload is skipped when no filter was set, as the rows would not change. Otherwise
        // both the model and its source lose their filters first, so that the reload reads
        // unfiltered rows.
        if (!rows.getFilters().empty()) {
            rows.setFilters(vector<ModelFilter>());
            if (ITableData* primary = rows.getSource())
                primary->setFilters(vector<FilterPredicate*>());
            rows.reload();
        }
    }
    relayout();
    if (visible)
        filterBar->focusFirstRow();
    else
        requestFocus();
}

void TableWindow::restoreLayout(IMessage* settings)
{
    if (!rows.restoreLayout(settings))
        return;
    FilterRows& bar = filterBar->filterRows();
    // Without restored filters the bar stays as it is. With them it is shown before they are
    // applied, since isFilterActive() reports false for a hidden bar.
    if (!bar.restoreFilters(settings))
        return;
    filterBar->setVisible(true);
    relayout();
    repaint();
    bar.applyFilters();
}

void TableWindow::onFilterButton(IEvent*) { filterBar->filterRows().applyFilters(); }

void TableWindow::onShowAll(IEvent*)
{
    if (ITableData* primary = rows.getSource())
        primary->showAll();
}

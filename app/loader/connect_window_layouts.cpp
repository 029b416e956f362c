// The loader's tables keep their column layouts (and the saved addresses'
// group choice) in settings messages of their own, whose ids the loader's
// settings name; the saved addresses keep one layout per mode.
#include "app/loader/connect_window.h"
#include "app/loader/loader_table.h"
#include "gen/table_window/table_pane.h"
#include "kwt/persist/settings_store.h"

TablePane* ConnectWindow::layoutPane(int layout)
{
    switch (layout) {
    case LAYOUT_SIMPLE: return !advanced && managed ? managed->tablePane() : nullptr;
    case LAYOUT_ADVANCED: return advanced && managed ? managed->tablePane() : nullptr;
    case LAYOUT_NEIGHBORS: return neighbourTable ? neighbourTable->tablePane() : nullptr;
    case LAYOUT_VINEX: return vinexTable ? vinexTable->tablePane() : nullptr;
    default: return nullptr;
    }
}

void ConnectWindow::saveTableLayout(int layout, unsigned int level)
{
    TablePane* pane = layoutPane(layout);
    if (!pane)
        return;
    unsigned int id = layoutIds[layout];
    IMessage* message = getSettings(id, &id, level);
    if (!message)
        return;
    layoutIds[layout] = id;
    pane->saveState(message, level);
}

void ConnectWindow::restoreTableLayout(int layout)
{
    TablePane* pane = layoutPane(layout);
    if (!pane || layoutIds[layout] == NO_LAYOUT)
        return;
    if (IMessage* message = getSettings(layoutIds[layout], nullptr, SETTINGS_READ_LEVEL))
        pane->restoreState(message);
}

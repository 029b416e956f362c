/*
 * Builds the popup in one pass over the items, in list order: id 0 becomes a separator, and an
 * item marked for the submenu goes to the submenu opened last before it.
 */
#include "kwt/table/table_popup_menu.h"

#include "kwt/menu/menu.h"

IMenu* createTableMenu(const vector<TableMenuItem>& items)
{
    IMenu* menu = createPopupMenu();
    Reference<IMenu> columns;
    for (const TableMenuItem& item : items) {
        if (item.id == 0) {
            menu->addSeparator(0);
        } else if (item.inSubmenu) {
            // An item that comes before its opener is left out.
            if (columns)
                columns->addItem(item.id, item.text, item.checked);
        } else if (item.opensSubmenu) {
            columns = createPopupMenu();
            menu->addSubmenu(item.id, item.text, columns.get());
        } else {
            menu->addItem(item.id, item.text, item.checked);
        }
    }
    return menu;
}

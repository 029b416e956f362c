#pragma once
// The popup that shows the table menu's items: the "Show Columns" submenu
// gathers the items marked for it under item 4.
#include "foundation/vector.h"
#include "kwt/table/table_menu.h"

class IMenu;

// A new popup menu (count 0: the caller takes the reference).
IMenu* createTableMenu(const vector<TableMenuItem>& items);

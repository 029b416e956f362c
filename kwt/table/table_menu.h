#pragma once
// The table menu's items for the table's state and what a chosen id does.
// The window side builds the popup from the items and carries out what is
// left to it (the column chooser, the find edit, the menu hooks).
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"
#include "kwt/table/table_model.h"

struct TableMenuItem {
    uint32_t id; // 0 for a separator
    string text;
    bool checked;
    bool inSubmenu;    // under item 4, the "Show Columns" submenu
    bool opensSubmenu; // item 4 as that submenu
};

struct TableMenuState {
    bool windowManagerActive;
    bool hasFindEdit;
    bool globalInlineComments;
};

class TableMenu {
public:
    enum : uint32_t {
        CATEGORIES = 1,
        DETAIL = 2,
        INLINE_COMMENTS = 3,
        COLUMNS = 4,
        FIND = 5,
        FIND_NEXT = 6,
        FIRST_COLUMN_ITEM = 16,
        FIRST_HOOK_ITEM = 4096
    };
    enum Action { NOTHING, CHANGED, OPEN_CHOOSER, FOCUS_FIND, CONTINUE_FIND, HOOKS };

    static void items(TableModel& model, const TableMenuState& state, vector<TableMenuItem>& out);
    // Carries out a chosen id on the model (0 when the menu was dismissed)
    // and answers what the window must do.
    static Action choose(TableModel& model, uint32_t id, bool globalInlineComments);
};

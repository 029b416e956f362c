/*
 * Turns the model's modes and columns into a flat list of menu items, and turns a picked id back
 * into a change of the model or an action for the caller. Submenu entries follow their opener in
 * the same list. A column's id carries its index, so the columns must keep their places between
 * items and choose.
 */
#include "kwt/table/table_menu.h"

namespace {

void add(vector<TableMenuItem>& out, uint32_t id, const string& text, bool checked, bool inSubmenu = false,
         bool opensSubmenu = false)
{
    out.add(TableMenuItem{id, text, checked, inSubmenu, opensSubmenu});
}

} // namespace

void TableMenu::items(TableModel& model, const TableMenuState& state, vector<TableMenuItem>& out)
{
    out.clear();
    add(out, CATEGORIES, "Show Categories", model.getShowCategories());
    if (model.isDetailModeAllowed())
        add(out, DETAIL, "Detail Mode", model.getDetailMode());
    if (model.commentsEnabled()) {
        bool global = state.globalInlineComments;
        add(out, INLINE_COMMENTS, global ? "Don't Inline Comments" : "Inline Comments",
            model.getInlineComments() != global);
    }
    add(out, 0, string(), false);
    if (state.windowManagerActive) {
        add(out, COLUMNS, "Show Columns...", false);
    } else {
        add(out, COLUMNS, "Show Columns", false, false, true);
        for (uint32_t i = TableModel::SYSTEM_COLUMNS; i < model.columnCount(); ++i) {
            Column* c = model.column(i);
            // Columns left out leave gaps in the ids, so column 6 is id 22 whatever precedes it.
            if (c->data && c != model.commentColumn())
                add(out, FIRST_COLUMN_ITEM + i, c->name, c->visible != 0, true);
        }
    }
    if (state.hasFindEdit) {
        add(out, 0, string(), false);
        add(out, FIND, "Find\tCtrl+F", false);
        add(out, FIND_NEXT, "Find Next\tCtrl+G", false);
    }
}

TableMenu::Action TableMenu::choose(TableModel& model, uint32_t id, bool globalInlineComments)
{
    switch (id) {
    case 0: return NOTHING;
    case CATEGORIES: model.setShowCategories(!model.getShowCategories()); return CHANGED;
    case DETAIL: return model.setDetailMode(!model.getDetailMode()) ? CHANGED : NOTHING;
    case INLINE_COMMENTS:
        // The choice marks exactly the tables that deviate from the default.
        model.chooseInlineComments(!model.getInlineComments(), globalInlineComments);
        return CHANGED;
    case COLUMNS: return OPEN_CHOOSER;
    case FIND: return FOCUS_FIND;
    case FIND_NEXT: return CONTINUE_FIND;
    default: break;
    }
    // Tested before the column range, which has no upper bound of its own.
    if (id >= FIRST_HOOK_ITEM)
        return HOOKS;
    if (id < FIRST_COLUMN_ITEM)
        return NOTHING;
    uint32_t index = id - FIRST_COLUMN_ITEM;
    // The index must be checked here, because the column's visible flag is read before showColumn
    // can refuse it.
    if (index >= model.columnCount())
        return NOTHING;
    return model.showColumn(index, !model.column(index)->visible) ? CHANGED : NOTHING;
}

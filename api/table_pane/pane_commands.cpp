/*
 * Turns rights and a selection into button states and menu entries. summarizeSelection folds the
 * chosen objects into four flags, with paneReadOnly judging what may be edited, and toolbarState
 * combines those flags with the rights. paneMenuItems does not use the summary: its caller says
 * whether an object was clicked and whether it is read-only. Nothing is kept between calls.
 */
#include "api/table_pane/pane_commands.h"

#include "api/object/object.h"
#include "api/packer/ipacker.h"

bool paneReadOnly(IObject* object)
{
    // A null object, a missing packer and a type without the flag all answer false, so callers
    // must test for null themselves, as summarizeSelection does.
    IPacker* packer = object ? object->getPacker() : nullptr;
    if (!packer || !packer->hasUnpackField(FIELD_TAG_DYNAMIC))
        return false;
    uint8_t dynamic = 0;
    packer->getValue(FIELD_TAG_DYNAMIC, object, &dynamic);
    return dynamic != 0;
}

PaneSelection summarizeSelection(const vector<IObject*>& objectRows, const vector<IObject*>& commentRows)
{
    PaneSelection s;
    if (!objectRows.empty()) {
        s.objectRows = true;
        // One fitting row is enough for each flag: with three rows of which two are dynamic,
        // changeable is still true. Null rows add nothing.
        for (uint32_t i = 0; i < objectRows.size(); ++i) {
            IObject* o = objectRows[i];
            if (!o)
                continue;
            s.removable = s.removable || o->canRemove();
            s.changeable = s.changeable || !paneReadOnly(o);
        }
        // A lone null row leaves changeable false, so it does not count as single.
        s.single = objectRows.size() == 1 && s.changeable;
        return s;
    }
    for (uint32_t i = 0; i < commentRows.size(); ++i)
        if (commentRows[i] && !paneReadOnly(commentRows[i]))
            s.removable = true;
    // The size test comes first and guards the access to element 0.
    s.single = commentRows.size() == 1 && commentRows[0] && !paneReadOnly(commentRows[0]);
    return s;
}

ToolbarState toolbarState(const PaneRights& r, const PaneSelection& s)
{
    // Indexes that belong to no button, such as 3, keep their initial false.
    ToolbarState t;
    t.enabled[BUTTON_ADD] = r.mapSet && r.canAdd && r.allowEdit;
    t.enabled[BUTTON_REMOVE] = r.mapSet && s.removable && r.canRemove && r.allowRemove;
    const bool change = r.mapSet && s.objectRows && s.changeable && r.canChange && r.allowEdit;
    t.enabled[BUTTON_ENABLE] = change;
    t.enabled[BUTTON_DISABLE] = change;
    // Asks for single but not for object rows, so one editable comment row enables it too.
    t.enabled[BUTTON_COMMENT] = r.mapSet && s.single && r.canChange && r.allowEdit;
    t.enabled[BUTTON_FILTER] = true;
    t.enabled[BUTTON_COPY] = r.mapSet && s.objectRows && r.allowEdit;
    t.enabled[BUTTON_PASTE] = true;
    t.enabled[BUTTON_FREEZE] = true;
    return t;
}

void paneMenuItems(const PaneRights& r, bool onObject, bool objectReadOnly, const vector<string>& variants,
                   const vector<PaneExtraEntry>& extras, vector<PaneMenuItem>& items)
{
    if (r.mapSet && !r.readOnly) {
        // Select All is offered only if some command could then act on the rows.
        const bool selectAll = r.allowEdit && (r.canRemove || r.hasEnable || r.hasComment);
        const bool add = r.canAdd && r.allowEdit;
        if (selectAll || add)
            items.add(PaneMenuItem{MENU_SEPARATOR, string(), vector<string>()});
        if (selectAll)
            items.add(PaneMenuItem{MENU_SELECT_ALL, string("Select All\tCtrl+A"), vector<string>()});
        if (add)
            items.add(variants.empty() ? PaneMenuItem{MENU_ADD, string("Add\tINS"), vector<string>()}
                                       : PaneMenuItem{MENU_ADD, string("Add"), variants});
        if (onObject) {
            const bool edit = !objectReadOnly && r.allowEdit;
            const bool remove = r.canRemove && r.allowRemove;
            // Mirrors the conditions of the entries below, so that no separator stands without an
            // entry after it; a new entry must be added here as well.
            if (remove || (edit && (r.hasEnable || r.hasComment)))
                items.add(PaneMenuItem{MENU_SEPARATOR, string(), vector<string>()});
            if (remove)
                items.add(PaneMenuItem{MENU_REMOVE, string("Remove\tDEL"), vector<string>()});
            if (edit && r.hasEnable) {
                items.add(PaneMenuItem{MENU_ENABLE, string("Enable\tCtrl+E"), vector<string>()});
                items.add(PaneMenuItem{MENU_DISABLE, string("Disable\tCtrl+D"), vector<string>()});
            }
            if (edit && r.hasComment)
                items.add(PaneMenuItem{MENU_COMMENT, string("Comment\tCtrl+M"), vector<string>()});
        }
    }
    bool separated = false;
    for (uint32_t i = 0; i < extras.size(); ++i) {
        if (extras[i].needsObject && !onObject)
            continue;
        // Added with the first extra that is shown, so if all are skipped there is no separator.
        if (!separated)
            items.add(PaneMenuItem{MENU_SEPARATOR, string(), vector<string>()});
        separated = true;
        // The id uses the index in extras, not the place in the menu: if entry 0 is skipped, entry
        // 1 still gets 16385.
        items.add(PaneMenuItem{MENU_EXTRA + i, extras[i].text, vector<string>()});
    }
}

#pragma once
// Which commands a table pane offers and when: the toolbar buttons' states
// and the context menu's items, worked out from the map's rights, the
// selection and the pane's own switches. Window-free, so the rules are
// tested as tables; the pane's window only shows what these answer.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

class IGenericMap;
class IObject;

enum PaneButton : uint32_t {
    BUTTON_ADD = 1,
    BUTTON_REMOVE = 2,
    BUTTON_ENABLE = 4,
    BUTTON_DISABLE = 5,
    BUTTON_COMMENT = 7,
    BUTTON_FILTER = 9,
    BUTTON_COPY = 11,
    BUTTON_PASTE = 12,
    BUTTON_FREEZE = 14,
    BUTTON_IDS = 15, // one past the last id
};

enum PaneMenuId : uint32_t {
    MENU_SEPARATOR = 0,
    MENU_SELECT_ALL = 4096,
    MENU_ADD = 4097,
    MENU_REMOVE = 4098,
    MENU_ENABLE = 4099,
    MENU_DISABLE = 4100,
    MENU_COMMENT = 4101,
    MENU_VARIANT = 8192, // + the variant's index
    MENU_EXTRA = 16384,  // + the extra entry's index
};

// The map and the pane as the rules see them.
struct PaneRights {
    bool mapSet = false;
    bool readOnly = false;   // the map's read-only flag
    bool canAdd = false;     // the map permits adding
    bool canRemove = false;  // ... removing
    bool canChange = false;  // ... changing objects
    bool hasEnable = false;  // the objects have an enable flag (tag 1)
    bool hasComment = false; // ... a comment (tag 4)
    bool allowEdit = true;
    bool allowRemove = true;
};

// What the selected rows allow.
struct PaneSelection {
    bool objectRows = false; // object rows are selected
    bool removable = false;
    bool changeable = false;
    bool single = false;
};

// An object is read-only for the pane when its dynamic flag (tag 2) is set.
bool paneReadOnly(IObject* object);

// From the objects of the selected object rows (null for an id the map no
// longer has) or, when there are none, of the selected comment rows.
PaneSelection summarizeSelection(const vector<IObject*>& objectRows, const vector<IObject*>& commentRows);

// The enabled state of every button id (index = id).
struct ToolbarState {
    bool enabled[BUTTON_IDS] = {};
};
ToolbarState toolbarState(const PaneRights& rights, const PaneSelection& selection);

// One item of the context menu: an id (MENU_SEPARATOR for a separator), its
// text, and for MENU_ADD with variants the submenu's items.
struct PaneMenuItem {
    uint32_t id;
    string text;
    vector<string> submenu;
};
struct PaneExtraEntry {
    string text;
    bool needsObject;
};
// The pane's items after the table's own: onObject tells a click on an
// object row and whether that object is read-only.
void paneMenuItems(const PaneRights& rights, bool onObject, bool objectReadOnly, const vector<string>& variants,
                   const vector<PaneExtraEntry>& extras, vector<PaneMenuItem>& items);

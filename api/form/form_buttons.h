#pragma once
// Which buttons an object's form window gets, worked out from the object,
// its owner and the window's read-only switch. Window-free, so the rule is
// tested as a table; the window only shows what this answers.
#include <stdint.h>

class IObject;

// The button column's ids, in the column's order.
enum FormButton : uint32_t {
    FORM_OK = 1,
    FORM_CANCEL = 2,
    FORM_APPLY = 3,
    FORM_SEPARATOR = 4,
    FORM_ENABLE = 5,
    FORM_DISABLE = 6,
    FORM_COMMENT = 7,
    FORM_COPY = 8,
    FORM_REMOVE = 9,
    FORM_TAIL_SEPARATOR = 11, // added hidden after any of 5 to 9
    FORM_BUTTON_IDS = 12,     // one past the last id
};

// The object and its owner as the rule sees them.
struct FormFacts {
    bool readOnlyWindow = false; // the window was opened read-only
    bool dynamic = false;        // the object's tag-2 value reads true
    bool ownerIsMap = false;     // the owner is an object map (not a holder)
    bool mapReadOnly = false;    // the map's read-only flag
    bool packsEnable = false;    // the packer packs a tag-1 field
    bool packsComment = false;   // ... a tag-4 field
    bool canClone = false;       // the object's own permissions
    bool canRemove = false;
    bool mapCanAdd = false; // the map's permissions now
    bool mapCanRemove = false;
    bool mapSupportsAdd = false; // the map's device takes additions
    bool enabled = false;        // the object's tag-1 value reads true
    bool hasId = false;
    // The owner's device policies have arrived and refuse the edit (a
    // change, or the addition of a new object of a map). Before they
    // arrive nothing is refused: the device still refuses what it must.
    bool ownerForbids = false;
};

// The object is read-only when dynamic, when its map is read-only or when
// its owner forbids editing; the form is editable when neither it nor the
// window is.
bool formObjectReadOnly(const FormFacts& facts);
bool formEditable(const FormFacts& facts);

struct FormButtons {
    bool added[FORM_BUTTON_IDS] = {};   // index = id
    bool visible[FORM_BUTTON_IDS] = {}; // of the added ones
};
FormButtons formButtons(const FormFacts& facts);

// Reads the facts from a live object (the packer's tags 1, 2 and 4; the
// owner's class and rights).
FormFacts readFormFacts(IObject* object, bool readOnlyWindow);

// The object's owner knows its device's policies and they refuse this
// object's edit.
bool ownerForbidsEditing(IObject* object);

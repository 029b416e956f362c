#pragma once
// Per-value icons of descriptor fields: a descriptor object whose keys are
// values and whose members are icon indexes of the program's icon sheets.
#include "foundation/base.h"
#include "foundation/vector.h"

class IIcon;
struct JSNode;

struct ValueIcon {
    IIcon* icon; // null until first asked for
    IBase* held; // the counted reference behind icon
    unsigned int index;
    unsigned int value;
};

// Clears the list; for an object node, one entry per member: the key read as
// strtoul in base 0 reads it, the member's number as the index.
void readValueIcons(vector<ValueIcon>& icons, const JSNode* node);
// The icon of the first entry for the value, loaded on first use and kept;
// null when no entry has the value. (Windows builds: it needs the sheets.)
IIcon* findValueIcon(vector<ValueIcon>& icons, unsigned int value);
// Releases every icon and empties the list.
void freeValueIcons(vector<ValueIcon>& icons);

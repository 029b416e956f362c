#pragma once
// Where a lookup reads the other map's objects: each object's key slot
// ("dst") and value slot ("val") by name, their texts as those slots show
// them, and the step that files one object's texts in the lookup's table.
// Apart from the convertor so that the step can be driven without a map.
//
// A storm of changes reaches this step once per change, so it makes no
// fresh text where it can help it: the two slots are found once per type
// of object (a type's slot search compares names one by one); a slot that
// holds its text as shown (a plain text) lends a view of it, and one that
// writes its text (a number, a hidden secret's mask) writes it into one of
// two texts the reader keeps, whose blocks serve the next change. A slot
// that does neither (a secret shown in the clear among them) gives its
// text as toString does, in a text that ends with the change.
#include <stdint.h>

#include "foundation/string.h"

class CType;
class IObject;
class LookupTable;
class Slot;

// The text of the named slot of a descriptor object, as that slot shows it;
// empty for an object without a type or such a slot.
string slotText(IObject* object, const char* name);

class LookupReader {
public:
    // The names stay with the caller and outlive the reader.
    LookupReader(const char* keyName, const char* valueName);
    // The object's key and value texts into the table under its id; false
    // as LookupTable::change (the caller rebuilds the table).
    bool change(LookupTable& table, uint32_t id, IObject* object);

private:
    // The two slots of the object's type, found again when another type
    // comes or any slot was bound since: a type made where a released one
    // lay binds its slots first, so a kept slot is never one of a type gone.
    void findSlots(CType* type);
    // change where a slot gives its text only through toString: the texts
    // made for it end with the change.
    bool changeFresh(LookupTable& table, uint32_t id, IObject* object);

    const char* keyName;
    const char* valueName;
    CType* slotsType;
    uint32_t slotsBindings;
    Slot* keySlot;
    Slot* valueSlot;
    string keyText;
    string valueText;
};

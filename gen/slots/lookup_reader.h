#pragma once
// Where a lookup reads the other map's objects: each object's key slot
// ("dst") and value slot ("val") by name, their texts as those slots show
// them, and the step that files one object's texts in the lookup's table.
// Apart from the convertor so that the step can be driven without a map.
#include <stdint.h>

#include "foundation/string.h"

class IObject;
class LookupTable;

// The text of the named slot of a descriptor object, as that slot shows it;
// empty for an object without a type or such a slot.
string slotText(IObject* object, const char* name);

class LookupReader {
public:
    // The names stay with the caller and outlive the source.
    LookupReader(const char* keyName, const char* valueName) : keyName(keyName), valueName(valueName) {}
    // The object's key and value texts into the table under its id; false
    // as LookupTable::change (the caller rebuilds the table).
    bool change(LookupTable& table, uint32_t id, IObject* object);

private:
    const char* keyName;
    const char* valueName;
};

#include "gen/slots/lookup_reader.h"

#include "api/object/object.h"
#include "gen/slots/lookup_table.h"
#include "gen/slots/slot.h"
#include "gen/type/ctype.h"

namespace {

// The slot's text of the object: in the kept text where the slot writes
// one, else in the fresh one.
const string& textOf(Slot* slot, IObject* object, string& kept, string& fresh)
{
    kept.clear();
    if (!slot || slot->appendText(object, kept))
        return kept;
    fresh = slot->toString(object);
    return fresh;
}

} // namespace

string slotText(IObject* object, const char* name)
{
    CType* type = object ? object->getCType() : nullptr;
    Slot* s = type ? type->slot(name) : nullptr;
    // Only descriptor records answer a type, and a record is its object.
    return s ? s->toString(object) : string();
}

LookupReader::LookupReader(const char* keyName, const char* valueName)
    : keyName(keyName), valueName(valueName), slotsType(nullptr), slotsBindings(0), keySlot(nullptr), valueSlot(nullptr)
{
}

void LookupReader::findSlots(CType* type)
{
    slotsType = type;
    slotsBindings = Slot::bindings();
    keySlot = type ? type->slot(keyName) : nullptr;
    valueSlot = type ? type->slot(valueName) : nullptr;
}

bool LookupReader::change(LookupTable& table, uint32_t id, IObject* object)
{
    CType* type = object ? object->getCType() : nullptr;
    if (type != slotsType || Slot::bindings() != slotsBindings)
        findSlots(type);
    string freshKey, freshValue;
    const string& key = textOf(keySlot, object, keyText, freshKey);
    const string& value = textOf(valueSlot, object, valueText, freshValue);
    return table.change(id, key, value);
}

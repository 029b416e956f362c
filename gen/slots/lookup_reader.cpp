/*
 * Reads an object's key and value texts through its slots and files them in a lookup table. The
 * usual way uses texts lent by the slots or written into the reader's two kept strings; when a
 * slot refuses that, changeFresh makes the texts instead.
 */
#include "gen/slots/lookup_reader.h"

#include "api/object/object.h"
#include "gen/slots/lookup_table.h"
#include "gen/slots/slot.h"
#include "gen/type/ctype.h"

namespace {

// The slot's text of the object, as textRef gives it or else in fresh.
textref textOf(Slot* slot, IObject* object, string& kept, string& fresh)
{
    textref view;
    if (!slot || slot->textRef(object, kept, view))
        return view;
    // The caller owns fresh because the returned view points into it and must not outlive it.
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
    // Without a type both slots are null, and the object is filed with empty texts.
    keySlot = type ? type->slot(keyName) : nullptr;
    valueSlot = type ? type->slot(valueName) : nullptr;
}

bool LookupReader::change(LookupTable& table, uint32_t id, IObject* object)
{
    CType* type = object ? object->getCType() : nullptr;
    if (type != slotsType || Slot::bindings() != slotsBindings)
        findSlots(type);
    textref key, value;
    // changeFresh reads both texts again, so a refusal by the second slot loses nothing.
    if ((keySlot && !keySlot->textRef(object, keyText, key)) ||
        (valueSlot && !valueSlot->textRef(object, valueText, value)))
        return changeFresh(table, id, object);
    return table.change(id, key, value);
}

bool LookupReader::changeFresh(LookupTable& table, uint32_t id, IObject* object)
{
    string freshKey, freshValue;
    const textref key = textOf(keySlot, object, keyText, freshKey);
    const textref value = textOf(valueSlot, object, valueText, freshValue);
    return table.change(id, key, value);
}

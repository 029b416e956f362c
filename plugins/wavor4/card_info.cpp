#include "plugins/wavor4/card_info.h"

#include <string.h>

PLUGIN_BEGIN

namespace {

// The place of the named slot's value in the object's record, when the
// slot's field is of that type.
const unsigned char* valueOf(IObject* object, const char* name, uint32_t type)
{
    if (!object)
        return nullptr;
    ASlotRef ref = {name, nullptr};
    Slot* slot = ref.lookupSlot(object);
    const unsigned char* record = object->fields();
    if (!slot || !record || (slot->fieldKey & nv::KEY_TYPE_MASK) != type)
        return nullptr;
    return record + slot->memberOffset;
}

} // namespace

IObject* cardInfoOf(IObject* card)
{
    if (!card)
        return nullptr;
    ASlotRef info = {"info", nullptr};
    Slot* slot = info.lookupSlot(card);
    // The card types' "info" is this plug-in's own status slot.
    return slot ? static_cast<SStatus*>(slot)->statusOf(card) : nullptr;
}

uint32_t readU32(IObject* object, const char* slot)
{
    const unsigned char* at = valueOf(object, slot, nv::TYPE_U32);
    uint32_t value = 0;
    if (at)
        memcpy(&value, at, sizeof value);
    return value;
}

const vector<unsigned int>* readNumbers(IObject* object, const char* slot)
{
    return reinterpret_cast<const vector<unsigned int>*>(valueOf(object, slot, nv::TYPE_U32_ARRAY));
}

const vector<string>* readTexts(IObject* object, const char* slot)
{
    return reinterpret_cast<const vector<string>*>(valueOf(object, slot, nv::TYPE_STRING_ARRAY));
}

PLUGIN_END

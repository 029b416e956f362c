#pragma once
// Filters of device-object enumerations that the plug-ins carry: each looks
// its slot up by name once per process, on the first object it sees, and
// then reads the object's 32-bit field at that slot's member offset.
#include <string.h>

#include "plugins/host/host_types.h"

PLUGIN_BEGIN

// The slot, looked up on the first call only (also when it was not found).
inline Slot* resolvedSlot(ASlotRef& ref, bool& resolved, IObject* object)
{
    if (!resolved) {
        resolved = true;
        ref.slot = ref.lookupSlot(object);
    }
    return ref.slot;
}

// The slot's place in the object's record, null without the slot or the
// record.
inline const unsigned char* slotPlaceOf(ASlotRef& ref, bool& resolved, IObject* object)
{
    Slot* slot = resolvedSlot(ref, resolved, object);
    if (!slot || !object || !object->fields())
        return nullptr;
    return object->fields() + slot->memberOffset;
}

// The 32-bit value at the slot's place in the object's record (0 without
// the slot or the record).
inline unsigned int slotValueOf(ASlotRef& ref, bool& resolved, IObject* object)
{
    const unsigned char* place = slotPlaceOf(ref, resolved, object);
    if (!place)
        return 0;
    unsigned int value;
    memcpy(&value, place, 4);
    return value;
}

inline bool hasCapsBit11(IObject* object)
{
    static ASlotRef caps = {"caps", nullptr};
    static bool resolved = false;
    return (slotValueOf(caps, resolved, object) & (1u << 11)) != 0;
}

inline bool hasCapsBit12(IObject* object)
{
    static ASlotRef caps = {"caps", nullptr};
    static bool resolved = false;
    return (slotValueOf(caps, resolved, object) & (1u << 12)) != 0;
}

inline bool isType35(IObject* object)
{
    static ASlotRef type = {"type", nullptr};
    static bool resolved = false;
    return slotValueOf(type, resolved, object) == 35;
}

PLUGIN_END

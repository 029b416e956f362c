#pragma once
// A 32-bit slot's value in a record, to read or to set.
#include <stdint.h>

#include "api/object/object.h"
#include "gen/type/generic_object.h"
#include "gen/slots/slot.h"

inline uint32_t& u32In(IObject* object, Slot* slot)
{
    return *reinterpret_cast<uint32_t*>(static_cast<GenericObject*>(object)->bytes() + slot->offset);
}

/*
 * Turns a field name into a slot of the object's type and then into an address in its record, and
 * installs these lookups as hooks for slot references.
 */
#include "gen/type/type_field_lookup.h"

#include "gen/predicate/composite_predicates.h"
#include "gen/slots/slot.h"
#include "gen/type/ctype.h"
#include "gen/type/generic_object.h"
#include "views/slot_ref.h"

void* typeFieldLookup(IObject* object, const char* name, unsigned int* kind)
{
    *kind = 0;
    CType* type = object ? object->getCType() : nullptr;
    Slot* s = type && name ? type->slot(name) : nullptr;
    if (!s)
        return nullptr;
    // Only descriptor records answer a type: the object is a GenericObject.
    *kind = s->fieldKind();
    // The offset counts from the start of the record's bytes.
    return static_cast<GenericObject*>(object)->bytes() + s->offset;
}

Slot* typeSlotLookup(CType* type, const char* name) { return type && name ? type->slot(name) : nullptr; }

void installTypeFieldLookup()
{
    setSlotFieldLookup(typeFieldLookup);
    setTypeSlotLookup(typeSlotLookup);
}

#pragma once
// Makes references to fields by name find them through the object's
// descriptor type: the slot of that name, its value's kind and its address in
// the record (views/slot_ref.h), and the slot of the "slot" predicate.
class CType;
class IObject;
class Slot;

void installTypeFieldLookup();
Slot* typeSlotLookup(CType* type, const char* name);
// The lookup itself: null (kind 0) for an object without a type or a name
// its type does not have.
void* typeFieldLookup(IObject* object, const char* name, unsigned int* kind);

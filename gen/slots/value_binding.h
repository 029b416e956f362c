#pragma once
// The steps every value slot takes the same way: its packer is made over a
// member at offset 0 (the type moves each slot's packer to the slot's place
// at realize), its value is reserved in the record by its own size and type
// alignment (the record rule of record_layout.h does the rest), values are
// copied between records by their type's assignment, and the factory makes
// a slot by setting a new one up from its node.
#include <stdint.h>

#include "gen/slots/record_value.h"
#include "gen/slots/slot.h"
#include "gen/type/slot_master.h"

struct JSNode;

// make(member) builds the packer; the member is released afterwards.
template <class T, class Make> IField* fieldOver(Make make)
{
    member m = memberAt<T>(0);
    IField* f = make(m);
    destroy(m);
    return f;
}

template <class T> void reserveValue(AValueSlot* slot, SlotMaster* master, bool construct, bool destroy)
{
    master->allocate(slot, sizeof(T), construct, destroy, alignof(T));
    master->addField(slot, slot->readOnly, slot->optional);
}

template <class T> void copyValueAt(void* to, const void* from, uint32_t offset)
{
    valueIn<T>(to, offset) = valueIn<T>(const_cast<void*>(from), offset);
}

// The factory's maker of a slot class with a setup(const JSNode*).
template <class S> Slot* makeSlotOf(const JSNode* node)
{
    S* s = new S();
    s->setup(node);
    return s;
}

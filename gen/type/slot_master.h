#pragma once
// What a slot asks of the type that owns it while the type realizes it: a
// place in the object record, the registration of its field with the type's
// packer, extra packed pairs, child slots, and slots and conditions by name.
#include <stdint.h>

class CType;
class Slot;
class SlotCondition;

class SlotMaster {
public:
    virtual ~SlotMaster() {}
    // Gives the slot its offset. align is what the value's own type needs
    // beyond the record rule (1 when the rule is enough).
    virtual void allocate(Slot* slot, uint32_t size, bool construct, bool destroy, uint32_t align = 1) = 0;
    // A place that no slot holds (state a slot keeps beside its value),
    // after the places given so far and by the same rule: its offset, never
    // 0 (a record starts with its header).
    virtual uint32_t place(uint32_t size, uint32_t align) = 0;
    virtual void addField(Slot* slot, bool readOnly, bool optional) = 0;
    virtual void addPair(Slot* slot, Slot* fieldSlot) = 0;
    virtual void addChild(Slot* owner, Slot* child) = 0;
    // The slot of that name that is not an alias; null when none.
    virtual Slot* slot(const char* name) = 0;
    virtual SlotCondition* condition(const char* name) = 0;
    virtual CType* type() = 0;
};

/*
 * Collects pointers to slots and conditions and passes them on, with their ownership, through
 * handOver, which ends the list.
 */
#include "gen/type/slot_list.h"

#include "gen/slots/slot.h"
#include "gen/type/slot_condition.h"

SlotList& slotList() { return *new SlotList; }

SlotList::~SlotList()
{
    for (uint32_t i = slots.size(); i-- > 0;)
        delete slots[i];
    for (uint32_t i = conditions.size(); i-- > 0;)
        delete conditions[i];
}

SlotList& SlotList::add(Slot& slot)
{
    slots.add(&slot);
    return *this;
}

SlotList& SlotList::add(SlotCondition& condition)
{
    conditions.add(&condition);
    return *this;
}

SlotList& SlotList::add(const SlotList& other)
{
    // Appending to itself would grow the vectors while they are walked and then delete this list.
    if (&other != this)
        handOver(other, slots, conditions);
    return *this;
}

void SlotList::handOver(const SlotList& list, vector<Slot*>& toSlots, vector<SlotCondition*>& toConditions)
{
    SlotList& taken = const_cast<SlotList&>(list);
    for (uint32_t i = 0; i < taken.slots.size(); ++i)
        toSlots.add(taken.slots[i]);
    for (uint32_t i = 0; i < taken.conditions.size(); ++i)
        toConditions.add(taken.conditions[i]);
    // Emptied before the delete, or the destructor would free the entries just handed over.
    taken.slots.clear();
    taken.conditions.clear();
    delete &taken;
}

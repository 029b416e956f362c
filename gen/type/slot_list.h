#pragma once
// Slots and conditions gathered by code before a type takes them all at
// once (CType::add(const SlotList&)), so that a group of fields built in one
// place can be added to several kinds of type. A list is made only by
// slotList() and is freed by whatever takes it: a type, or another list it
// was appended to. Until then it owns what it holds.
#include "foundation/vector.h"

class Slot;
class SlotCondition;

class SlotList {
public:
    ~SlotList();

    SlotList& add(Slot& slot);
    SlotList& add(SlotCondition& condition);
    // Takes the other list's slots and conditions after this list's own and
    // frees the other list (a list appended to itself stays as it is).
    SlotList& add(const SlotList& other);

    const vector<Slot*>& getSlots() const { return slots; }
    const vector<SlotCondition*>& getConditions() const { return conditions; }

    // The list's entries now belong to the caller; then the list is freed.
    static void handOver(const SlotList& list, vector<Slot*>& toSlots, vector<SlotCondition*>& toConditions);

private:
    SlotList() {}
    SlotList(const SlotList&) = delete;
    SlotList& operator=(const SlotList&) = delete;
    friend SlotList& slotList();

    vector<Slot*> slots;
    vector<SlotCondition*> conditions;
};

// A new empty list.
SlotList& slotList();

/*
 * Searches and edits a list whose entries are slot addresses with marks in the two low bits. A
 * slot may have several entries, so the mark is tested on each entry.
 */
#include "gen/type/marked_slot_list.h"

#include "gen/slots/slot.h"

// The marks lie in bits every slot's address leaves clear.
static_assert(alignof(Slot) >= 4, "slots leave two low bits of their address free");

// For entries marked 1, 2 and 3, count(1, 1) gives 2 and count(0, 2) gives 1.
uint32_t MarkedSlotList::count(uintptr_t marks, uintptr_t mask) const
{
    uint32_t n = 0;
    for (uint32_t i = 0; i < entries.size(); ++i)
        if ((entries[i] & mask) == marks)
            ++n;
    return n;
}

bool MarkedSlotList::marked(const Slot* slot, uintptr_t mark) const
{
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (slotAt(i) == slot && (entries[i] & mark))
            return true;
    return false;
}

void MarkedSlotList::unmark(const Slot* slot, uintptr_t mark)
{
    for (uint32_t i = 0; i < entries.size(); ++i) {
        if (slotAt(i) != slot || !(entries[i] & mark))
            continue;
        entries[i] &= ~mark;
        if (!(entries[i] & BOTH_MARKS))
            entries.erase(entries.begin() + i);
        return;
    }
}

/*
 * Places slot values one after another in a record and runs the noted constructors and destructors
 * over it.
 */
#include "gen/type/record_layout.h"

#include "gen/slots/slot.h"

bool RecordLayout::fitsInPlaceOf(const Slot* replaced, uint32_t valueSize, uint32_t typeAlign)
{
    // Size alone is not enough: an 8-byte value aligned to 8 cannot replace one at offset 12, as
    // placeValue(12, 8, 8) gives 16.
    return valueSize <= replaced->valueSize && placeValue(replaced->offset, valueSize, typeAlign) == replaced->offset;
}

void RecordLayout::placeAtEnd(Slot* slot, uint32_t valueSize, uint32_t typeAlign)
{
    slot->valueSize = valueSize;
    slot->offset = placeAtEnd(valueSize, typeAlign);
}

void RecordLayout::allocateAtEnd(Slot* slot, uint32_t valueSize, bool construct, bool destroy, uint32_t typeAlign)
{
    placeAtEnd(slot, valueSize, typeAlign);
    noteValue(slot, construct, destroy);
}

void RecordLayout::takePlaceOf(Slot* slot, uint32_t valueSize, Slot* replaced)
{
    slot->valueSize = valueSize;
    slot->offset = replaced->offset;
    // Without this, both slots would construct and destroy a value at the same offset.
    values.unmark(replaced, CONSTRUCTS);
    values.unmark(replaced, DESTROYS);
}

void RecordLayout::construct(void* record) const
{
    for (uint32_t i = 0; i < values.size(); ++i)
        if (values.marksAt(i) & CONSTRUCTS)
            values.slotAt(i)->ctor(record);
}

void RecordLayout::destroy(void* record) const
{
    for (uint32_t i = 0; i < values.size(); ++i)
        if (values.marksAt(i) & DESTROYS)
            values.slotAt(i)->dtor(record);
}

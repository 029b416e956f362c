#include "gen/type/record_layout.h"

#include "gen/slots/slot.h"

uint32_t placeValue(uint32_t end, uint32_t size, uint32_t typeAlign)
{
    uint32_t align = size > 3 ? 4 : size > 1 ? 2 : 1;
    if (typeAlign > align)
        align = typeAlign;
    return (end + align - 1) / align * align;
}

bool RecordLayout::fitsInPlaceOf(const Slot* replaced, uint32_t valueSize, uint32_t typeAlign)
{
    return valueSize <= replaced->valueSize && placeValue(replaced->offset, valueSize, typeAlign) == replaced->offset;
}

void RecordLayout::allocate(Slot* slot, uint32_t valueSize, bool construct, bool destroy, uint32_t typeAlign,
                            Slot* replaced)
{
    slot->valueSize = valueSize;
    if (replaced) {
        slot->offset = replaced->offset;
        values.unmark(replaced, CONSTRUCTS);
        values.unmark(replaced, DESTROYS);
    } else {
        slot->offset = placeValue(size, valueSize, typeAlign);
        size = slot->offset + valueSize;
    }
    if (construct || destroy)
        values.add(slot, (construct ? CONSTRUCTS : 0) | (destroy ? DESTROYS : 0));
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

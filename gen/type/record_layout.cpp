#include "gen/type/record_layout.h"

#include "gen/slots/slot.h"

uint32_t placeValue(uint32_t end, uint32_t size, uint32_t typeAlign)
{
    uint32_t align = size > 3 ? 4 : size > 1 ? 2 : 1;
    if (typeAlign > align)
        align = typeAlign;
    return (end + align - 1) / align * align;
}

namespace {

void removeSlot(vector<Slot*>& list, Slot* slot)
{
    for (uint32_t i = 0; i < list.size(); ++i) {
        if (list[i] == slot) {
            list.erase(list.begin() + i);
            return;
        }
    }
}

} // namespace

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
        removeSlot(constructList, replaced);
        removeSlot(destroyList, replaced);
    } else {
        slot->offset = placeValue(size, valueSize, typeAlign);
        size = slot->offset + valueSize;
    }
    if (construct)
        constructList.add(slot);
    if (destroy)
        destroyList.add(slot);
}

void RecordLayout::construct(void* record) const
{
    for (uint32_t i = 0; i < constructList.size(); ++i)
        constructList[i]->ctor(record);
}

void RecordLayout::destroy(void* record) const
{
    for (uint32_t i = 0; i < destroyList.size(); ++i)
        destroyList[i]->dtor(record);
}

#include "tests/terminal/interface_table.h"

#include <string.h>

#include "tests/objects/map_fixture.h"
#include "views/slot_ref.h"

namespace {

void* interfaceField(IObject* object, const char* name, unsigned int* kind)
{
    Item* item = static_cast<Item*>(object);
    if (!strcmp(name, "Name")) {
        *kind = SLOT_FIELD_TEXT;
        return &item->name;
    }
    if (!strcmp(name, "link")) {
        *kind = SLOT_FIELD_U32;
        return &item->number;
    }
    return nullptr;
}

const uint32_t PATH[] = {20, 0, PATH_END};

} // namespace

struct InterfaceTable::Held {
    Reference<ObjectMap> map;
    SlotFieldLookup previous = nullptr;
};

InterfaceTable::InterfaceTable() : held(new Held())
{
    held->map = createObjectMap(makeItem, PATH, false, 0);
    held->previous = setSlotFieldLookup(interfaceField);
}

InterfaceTable::~InterfaceTable()
{
    setSlotFieldLookup(held->previous);
    held->map->shutdown();
    delete held;
}

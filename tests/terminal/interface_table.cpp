/*
 * Makes an object map of test items for one path and lets slot fields "Name" and "link" resolve to
 * the items' members while it lives. The destructor puts the earlier lookup back before it shuts
 * the map down.
 */
#include "tests/terminal/interface_table.h"

#include <string.h>

#include "tests/objects/map_fixture.h"
#include "views/slot_ref.h"

namespace {

void* interfaceField(IObject* object, const char* name, unsigned int* kind)
{
    // The cast is unchecked: the lookup may stay installed only while the objects asked about are
    // Items.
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

} // namespace

struct InterfaceTable::Held {
    Reference<ObjectMap> map;
    SlotFieldLookup previous = nullptr;
};

InterfaceTable::InterfaceTable(uint32_t id0, uint32_t id1) : held(new Held())
{
    const uint32_t path[] = {id0, id1, PATH_END};
    held->map = createObjectMap(makeItem, path, false, 0);
    held->previous = setSlotFieldLookup(interfaceField);
}

InterfaceTable::~InterfaceTable()
{
    setSlotFieldLookup(held->previous);
    held->map->shutdown();
    delete held;
}

/*
 * Reads file rows out of an object map by field name and moves an object by rewriting its
 * container number. Folders are not stored as lists: contents finds a folder's children by
 * comparing the container of each object with the folder's id. Without a map, look-ups answer
 * false and listings add nothing.
 */
#include "app/files/map_file_rows.h"

#include "api/container/object_map.h"

namespace {

uint32_t numberOf(const ASlotRef& ref, IObject* object, uint32_t fallback)
{
    void* at = ref.getField(object, SLOT_FIELD_U32);
    return at ? *static_cast<uint32_t*>(at) : fallback;
}

string textOf(const ASlotRef& ref, IObject* object)
{
    void* at = ref.getField(object, SLOT_FIELD_TEXT);
    return at ? *static_cast<string*>(at) : string();
}

} // namespace

MapFileRows::MapFileRows(IGenericMap* map)
    : files(map), type("type"), container("container"), name("File Name"), size("Size"), basename("basename")
{
}

MapFileRows::~MapFileRows() {}

bool MapFileRows::row(uint32_t id, FileRow& out)
{
    IObject* object = files ? files->findObject(id) : nullptr;
    if (!object)
        return false;
    // `out` is written only once the object is found. An object without a container field counts
    // as lying at the top.
    out.type = numberOf(type, object, 0);
    out.container = numberOf(container, object, FileRow::TOP);
    out.name = textOf(name, object);
    out.size = numberOf(size, object, 0);
    out.basename = textOf(basename, object);
    return true;
}

// Appends to `ids` without clearing it, and takes direct children only.
void MapFileRows::contents(uint32_t folder, vector<uint32_t>& ids)
{
    if (!files)
        return;
    vector<uint32_t> all;
    files->collectIds(all);
    for (uint32_t i = 0; i < all.size(); ++i) {
        // An id may have no object behind it; it is skipped.
        IObject* object = files->findObject(all[i]);
        if (object && numberOf(container, object, FileRow::TOP) == folder)
            ids.push_back(all[i]);
    }
}

bool MapFileRows::moveInto(uint32_t id, uint32_t folder)
{
    IObject* object = files ? files->findObject(id) : nullptr;
    void* at = object ? container.getField(object, SLOT_FIELD_U32) : nullptr;
    if (!at)
        return false;
    *static_cast<uint32_t*>(at) = folder;
    // The new value is already in the object when the owner is asked to commit it. Without an
    // owner the change stays local and the answer is still true.
    if (IObjectOwner* owner = object->getOwner())
        owner->commitChanges(object, nullptr);
    return true;
}

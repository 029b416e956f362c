/*
 * Keeps two separate tables of live containers, one for object maps and one for object holders,
 * and answers which container sits at a device path. Entries are grouped by the first id of their
 * path: a binary search picks the bucket, then a linear walk compares whole paths inside it. Map
 * changes are also announced to the device tables, after the table itself has been altered; holder
 * changes are not.
 */
#include "api/container/container_registry.h"

#include "api/container/device_table_enums.h"
#include "views/device_tables.h"

uint32_t copyPath(uint32_t* into, const uint32_t* path)
{
    uint32_t n = 0;
    // A null path gives an empty copy: only the end is written and the answer is 0. Ids after the
    // sixth are cut off.
    while (n < MAX_PATH_IDS && path && path[n] != PATH_END) {
        into[n] = path[n];
        ++n;
    }
    into[n] = PATH_END;
    return n;
}

bool samePath(const uint32_t* a, const uint32_t* b)
{
    // Runs to index 6 inclusive, because a path of six ids has its terminator there.
    for (uint32_t i = 0; i <= MAX_PATH_IDS; ++i) {
        if (a[i] != b[i])
            return false;
        if (a[i] == PATH_END)
            return true;
    }
    return false;
}

uint32_t ContainerRegistry::lowerBound(uint32_t firstId) const
{
    // Finds the first bucket whose id is not below firstId, or size() when there is none. With ids
    // 3, 8 and 20, asking for 9 looks at 8, then 20, and gives 2, which is also where a bucket for
    // 9 belongs.
    uint32_t low = 0, high = buckets.size();
    while (low < high) {
        uint32_t mid = low + (high - low) / 2;
        if (buckets[mid].firstId < firstId)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

void ContainerRegistry::add(void* container, const uint32_t* path)
{
    uint32_t i = lowerBound(path[0]);
    if (i == buckets.size() || buckets[i].firstId != path[0]) {
        // An insert grows the list by exactly one: a set's start makes a
        // bucket per map, so room is doubled instead.
        if (buckets.size() == buckets.capacity())
            buckets.reserve(buckets.empty() ? 8 : 2 * buckets.size());
        // An empty bucket: its copy into the list makes no block.
        buckets.insert(buckets.begin() + i, Bucket{path[0], vector<Entry>()});
    }
    // Only the pointer to the path is kept, so the array must stay in place until remove().
    buckets[i].entries.add(Entry{container, path});
}

void ContainerRegistry::remove(void* container, const uint32_t* path)
{
    uint32_t i = lowerBound(path[0]);
    if (i == buckets.size() || buckets[i].firstId != path[0])
        return;
    vector<Entry>& entries = buckets[i].entries;
    for (uint32_t j = 0; j < entries.size(); ++j) {
        // Both must match, as another container may be registered at an equal path.
        if (entries[j].container == container && samePath(entries[j].path, path)) {
            entries.erase(entries.begin() + j);
            return;
        }
    }
}

void* ContainerRegistry::find(const uint32_t* path) const
{
    uint32_t i = lowerBound(path[0]);
    if (i == buckets.size() || buckets[i].firstId != path[0])
        return nullptr;
    const vector<Entry>& entries = buckets[i].entries;
    for (uint32_t j = 0; j < entries.size(); ++j)
        if (samePath(entries[j].path, path))
            return entries[j].container;
    return nullptr;
}

namespace {

ContainerRegistry& maps()
{
    static ContainerRegistry registry;
    return registry;
}

ContainerRegistry& holders()
{
    static ContainerRegistry registry;
    return registry;
}

} // namespace

ObjectMap* getObjectMap(const uint32_t* path) { return static_cast<ObjectMap*>(maps().find(path)); }

ObjectHolder* getObjectHolder(const uint32_t* path) { return static_cast<ObjectHolder*>(holders().find(path)); }

void registerObjectMap(ObjectMap* map, const uint32_t* path)
{
    // Descriptor lists of device tables find maps from the first one on.
    installDeviceTableEnums();
    maps().add(map, path);
    deviceTablesChanged();
}

void unregisterObjectMap(ObjectMap* map, const uint32_t* path)
{
    maps().remove(map, path);
    deviceTablesChanged();
}

void registerObjectHolder(ObjectHolder* holder, const uint32_t* path) { holders().add(holder, path); }

void unregisterObjectHolder(ObjectHolder* holder, const uint32_t* path) { holders().remove(holder, path); }

#pragma once
// Where live containers are found by device path: one registry for object
// maps and one for object holders. Entries point to the container and to its
// own path array; nothing is counted, so a caller that keeps the answer takes
// its own reference. Of two equal paths the first registered answers until it
// leaves.
#include <stdint.h>

#include "foundation/append_path.h"
#include "foundation/vector.h"

class ObjectMap;
class ObjectHolder;

// A path is at most this many handler ids, then PATH_END (one definition
// with the foundation's, so that sources that include both headers agree).
static const uint32_t MAX_PATH_IDS = 6;

// Copies at most six ids and the end into `into` (room for seven); answers
// the number of ids. Containers keep such a copy, so the caller's array may
// go before them.
uint32_t copyPath(uint32_t* into, const uint32_t* path);

// Equal id by id up to and including the terminator; a path that runs longer
// than the limit equals nothing.
bool samePath(const uint32_t* a, const uint32_t* b);

class ContainerRegistry {
public:
    ContainerRegistry() {}

    void add(void* container, const uint32_t* path);
    void remove(void* container, const uint32_t* path);
    void* find(const uint32_t* path) const;

private:
    ContainerRegistry(const ContainerRegistry&) = delete;
    ContainerRegistry& operator=(const ContainerRegistry&) = delete;

    struct Entry {
        void* container;
        const uint32_t* path;
    };
    // The device's descriptors choose the first ids: buckets are kept by id
    // in ascending order, so a huge id costs one bucket, not a table up to it.
    // Entries by value: a bucket is made per new first id at the services'
    // start, and a list of its own was one more block each.
    struct Bucket {
        uint32_t firstId;
        vector<Entry> entries;
    };
    uint32_t lowerBound(uint32_t firstId) const;

    vector<Bucket> buckets;
};

ObjectMap* getObjectMap(const uint32_t* path);
ObjectHolder* getObjectHolder(const uint32_t* path);
void registerObjectMap(ObjectMap* map, const uint32_t* path);
void unregisterObjectMap(ObjectMap* map, const uint32_t* path);
void registerObjectHolder(ObjectHolder* holder, const uint32_t* path);
void unregisterObjectHolder(ObjectHolder* holder, const uint32_t* path);
